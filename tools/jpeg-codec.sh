#!/bin/bash
# Builds the bundled JPEG codec (libjpeg-turbo from Debian's source package) as a static library
# with its SIMD code, and prints the version it used.
#   tools/jpeg-codec.sh x86_64|i686|native PREFIX
# x86_64 and i686 use the project's cross toolchain files; native builds it with clang, without
# SIMD and with the sanitizers, for the fuzzers. The source package is fetched once into
# $KV_DEPS_CACHE (default build-deps/, ignored by git) and refused when its upstream version is
# not the tested one; Debian revisions (security fixes) are accepted.
set -euo pipefail
tested=2.1.5
arch=$1
prefix=$2
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KV_DEPS_CACHE:-$root/build-deps}
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

src=$cache/libjpeg-turbo
if [ ! -f "$src/.version" ]; then
    rm -rf "$src" "$src.fetch"
    mkdir -p "$src.fetch"
    (cd "$src.fetch" && apt-get source --download-only -qq libjpeg-turbo >/dev/null 2>&1) || {
        echo "jpeg-codec: cannot fetch Debian's libjpeg-turbo source package" \
            "(tools/setup.sh adds the deb-src entry)" >&2
        exit 1
    }
    dsc=$(ls "$src.fetch"/libjpeg-turbo_*.dsc)
    debian=$(sed -n 's/^Version: //p' "$dsc")
    upstream=${debian#*:}
    upstream=${upstream%-*}
    if [ "$upstream" != "$tested" ]; then
        echo "jpeg-codec: Debian offers libjpeg-turbo $debian; only upstream $tested is tested" >&2
        exit 1
    fi
    (cd "$src.fetch" && dpkg-source -x --no-check "$(basename "$dsc")" unpacked >/dev/null)
    mv "$src.fetch/unpacked" "$src"
    echo "$upstream $debian" >"$src/.version"
    rm -rf "$src.fetch"
fi
read -r upstream debian <"$src/.version"
if [ "$upstream" != "$tested" ]; then
    echo "jpeg-codec: cached libjpeg-turbo $debian is not the tested $tested; remove $src" >&2
    exit 1
fi

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_PREFIX="$prefix")
case $arch in
x86_64 | i686)
    flags=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" -DREQUIRE_SIMD=ON
        -DCMAKE_ASM_NASM_COMPILER=nasm)
    ;;
native)
    sanitize="-g -O1 -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
    flags=(-DCMAKE_C_COMPILER=clang -DWITH_SIMD=OFF -DCMAKE_C_FLAGS="$sanitize")
    ;;
*)
    echo "usage: tools/jpeg-codec.sh x86_64|i686|native PREFIX" >&2
    exit 2
    ;;
esac

stamp="libjpeg-turbo $debian $arch"
if [ "$(cat "$prefix/.stamp" 2>/dev/null)" != "$stamp" ]; then
    work=$cache/build-$arch-$(echo "$prefix" | md5sum | cut -c1-8)
    rm -rf "$work" "$prefix"
    cmake -S "$src" -B "$work" "${common[@]}" "${flags[@]}" >"$cache/build-$arch.log" 2>&1 &&
        ninja -C "$work" -j2 jpeg-static >>"$cache/build-$arch.log" 2>&1 || {
        echo "jpeg-codec: the $arch build failed; see $cache/build-$arch.log" >&2
        tail -20 "$cache/build-$arch.log" >&2
        exit 1
    }
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$work/libjpeg.a" "$prefix/lib/"
    cp "$work/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$prefix/include/"
    rm -rf "$work"
    echo "$stamp" >"$prefix/.stamp"
fi
echo "JPEG codec: libjpeg-turbo $upstream (Debian $debian), $arch, $prefix/lib/libjpeg.a"
