"""Usage: screenshot.py PAGE.htm OUT.png [WIDTH HEIGHT SCALE [--phone]]

Opens an album page in headless Chromium and writes what a window of WIDTH by HEIGHT CSS
pixels shows of it as a PNG, drawn at SCALE. The defaults (600 by 620 at 0.55) show the
head of a page and its first picture with the caption, in a file of a few tens of KiB.
With --phone the window is a phone's screen, which lays a page out as a phone does.
"""

import base64
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests',
                                'browser'))
import chromium


def main():
    args = sys.argv[1:]
    phone = args[-1:] == ['--phone']
    if phone:
        args = args[:-1]
    if len(args) not in (2, 5):
        sys.exit(__doc__.split('\n\n')[0])
    page, out = args[:2]
    width, height, scale = (int(args[2]), int(args[3]), float(args[4])) if args[2:] else (
        600, 620, 0.55)
    why = chromium.missing()
    if why:
        sys.exit(f'screenshot: {why}')
    with chromium.Chromium() as driver:
        # The window's size and scroll bars, and the drawing scale, are Chromium's own
        # settings, which WebDriver leaves to the browser's DevTools commands.
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': phone})
        driver.execute_cdp_cmd('Emulation.setScrollbarsHidden', {'hidden': True})
        driver.get(chromium.file_url(os.fsencode(os.path.abspath(page))))
        view = driver.execute_cdp_cmd('Page.getLayoutMetrics', {})['cssLayoutViewport']
        clip = {'x': 0, 'y': 0, 'width': view['clientWidth'], 'height': view['clientHeight'],
                'scale': scale}
        shot = driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png', 'clip': clip})
    with open(out, 'wb') as f:
        f.write(base64.b64decode(shot['data']))


if __name__ == '__main__':
    main()
