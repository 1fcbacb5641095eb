"""What the browser walks share: how a walk fails, how it skips, and the name of an album's
first page as a run gives it."""

import os
import shutil
import sys
import tempfile
import threading

failures = 0  # the walk's failures so far


def fail(message):
    """Reports one failure of the walk; the walk goes on and ends with status 1."""
    global failures
    print(f'FAIL: {message}', file=sys.stderr)
    failures += 1


def status():
    """The walk's exit status: 0 when nothing failed, else 1."""
    return 0 if failures == 0 else 1


def skip(why):
    """Ends a walk that cannot run: skipped (77), or failed under CI=true."""
    if os.environ.get('CI') == 'true':
        print(f'browser walk cannot run: {why}', file=sys.stderr)
        sys.exit(1)
    print(f'skipped: {why}')
    sys.exit(77)


def is_utf8(data):
    """True when the bytes are UTF-8."""
    try:
        data.decode('utf-8')
        return True
    except UnicodeDecodeError:
        return False


def page_base(root):
    """The first page's name, as a run names it: the root's last component cut to its first
    12 bytes, cut back to a character's start when it is UTF-8."""
    last = root[root.rfind(b'/') + 1:]
    cut = min(12, len(last))
    if cut < len(last) and is_utf8(last):
        while cut > 0 and last[cut] & 0xC0 == 0x80:
            cut -= 1
    return last[:cut] + b'.htm'


def guarded(prefix, timeout_s, body):
    """Runs body(scratch, browser) in a fresh scratch folder and returns its status: body puts
    the browser it starts into the list browser, so that a walk with no end after timeout_s
    is ended, browser and all; a failure of the browser or its driver is one failure, said in
    one line. The scratch folder goes afterwards."""
    scratch = os.fsencode(tempfile.mkdtemp(prefix=prefix))
    browser = []  # the browser once started, for the timer to end

    def give_up():
        print(f'FAIL: no end after {timeout_s} s', file=sys.stderr)
        if browser:
            browser[0].kill()
        shutil.rmtree(scratch, ignore_errors=True)
        os._exit(1)

    timer = threading.Timer(timeout_s, give_up)
    timer.daemon = True
    timer.start()
    try:
        return body(scratch, browser)
    except Exception as err:  # the browser or its driver failed: said in one line
        fail(f'{type(err).__name__}: {(getattr(err, "msg", None) or str(err)).strip()}')
        return 1
    finally:
        timer.cancel()
        shutil.rmtree(scratch, ignore_errors=True)
