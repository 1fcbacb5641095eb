"""What the browser walks share: how a walk fails, how it skips, and the name of an album's
first page as a run gives it."""

import os
import sys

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
