#!/usr/bin/env bash
# Builds the Debian packages as Debian builds them, with dpkg-buildpackage
# from the debian/ folder: hardened, the tests run on that very build
# (unless DEB_BUILD_OPTIONS has nocheck), the results in build-package/
# (or $PACKAGE_DIR): xadrelo_VERSION_ARCH.deb and xadrelo-calc_VERSION_ARCH.deb,
# with their debug symbols, the source package and the build log.
# The build works in a copy of the source tree (what git tracks or would;
# outside git, everything but the build folders), so that it leaves nothing
# behind and no earlier build can leak in.
# Arguments go to dpkg-buildpackage.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${PACKAGE_DIR:-build-package}")
rm -rf "$out"
mkdir -p "$out/src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$out/src"
else
    tar --exclude='./build*' --exclude=./.cache -cf - . | tar -xf - -C "$out/src"
fi
# The source package too (xadrelo_VERSION.dsc), for lintian and autopkgtest.
(cd "$out" && dpkg-source --build src >/dev/null)
# The build's whole log stays in build.log (blhc reads its compile lines);
# a failure shows its end.
if ! (cd "$out/src" && dpkg-buildpackage -us -uc -b "$@") >"$out/build.log" 2>&1; then
    tail -n 200 "$out/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
rm -rf "$out/src"
ls "$out"/*.deb
