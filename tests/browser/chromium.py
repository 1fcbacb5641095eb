"""Headless Chromium driven through Selenium WebDriver, both from Debian (chromium,
chromium-driver, python3-selenium), so that the driver always matches the browser. The
driver is the one installed; Selenium is never left to fetch one."""

import os
import shutil
import signal
import tempfile
import urllib.parse

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
except ImportError:  # told by missing(), so that a walk can skip
    webdriver = None


def find_chromium():
    """The Chromium to run: the CHROMIUM setting, else chromium or chromium-browser on PATH;
    None when there is none."""
    if os.environ.get('CHROMIUM'):
        return os.environ['CHROMIUM']
    return shutil.which('chromium') or shutil.which('chromium-browser')


def find_driver():
    """The ChromeDriver to run: the CHROMEDRIVER setting, else chromedriver on PATH; None
    when there is none."""
    return os.environ.get('CHROMEDRIVER') or shutil.which('chromedriver')


def missing():
    """What is missing for a browser to run, in words; None when nothing is."""
    if webdriver is None:
        return 'no Selenium for this Python (python3-selenium)'
    if not find_chromium():
        return 'no chromium on PATH (or CHROMIUM setting)'
    driver = find_driver()
    # A driver that cannot be started would make Selenium look for one to download.
    if not driver or not os.access(driver, os.X_OK):
        return 'no chromedriver on PATH (or CHROMEDRIVER setting)'
    return None


def file_url(path):
    """The file: URL of an absolute path given as bytes, every byte that is not plainly
    safe in a path percent-encoded, so that names in any encoding, and with '#', '%', '?'
    or '&' in them, reach the file system unchanged."""
    return 'file://' + urllib.parse.quote_from_bytes(path, safe='/-._~')


def url_path(href):
    """The path, as bytes, that a URL names once the browser has resolved it: its path
    percent-decoded, query and fragment dropped."""
    return urllib.parse.unquote_to_bytes(urllib.parse.urlsplit(href).path)


def press_tab(driver, times):
    """Presses the Tab key times times in the page shown, as a person at the keyboard."""
    keys = ActionChains(driver)
    for _ in range(times):
        keys.send_keys(Keys.TAB)
    keys.perform()


class Chromium:
    """Headless Chromium with a new, empty profile, driven by its ChromeDriver; a context
    manager that ends both and removes the profile."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='snapleaf-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = find_chromium()
        for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', f'--user-data-dir={self.profile}'):
            options.add_argument(flag)
        # Chromium refuses to run its sandbox as root.
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.ignore_local_proxy_environment_variables()  # the driver is on this machine
        # A session of its own holds the driver and the browser it starts, so that kill()
        # ends them together.
        self.service = Service(executable_path=find_driver(),
                               popen_kw={'start_new_session': True})
        try:
            self.driver = webdriver.Chrome(service=self.service, options=options)
        except BaseException:
            self.kill()
            raise
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)

    def kill(self):
        """Ends the driver and the browser at once, and removes the profile."""
        process = getattr(self.service, 'process', None)
        if process is not None and process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self.driver

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            self.kill()
