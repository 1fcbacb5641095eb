# Stands in for a browser walk where the build found no python3: the walk cannot run, which
# skips it, except under CI=true, where a walk that cannot run is a failure.
echo "browser walk cannot run: no python3 on PATH when the build was configured"
[ "${CI:-}" = true ] && exit 1
exit 77
