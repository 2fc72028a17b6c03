# Used by scripts/web: builds the libraries the engine links (SDL2, SDL2_mixer
# with dr_mp3, pixman, FreeType, libpng, zlib, libplist) for WebAssembly with emcc, from Debian's
# source packages, once, into a cache folder outside the build tree. Each library is rebuilt only when
# its Debian version or its recipe below changes.
set -euo pipefail

# The web preset looks for the libraries here too.
web_cache=$HOME/.cache/sprinkle-web
web_prefix=$web_cache/prefix
# emcc's JavaScript optimizer needs Debian's node modules (node-acorn), which a node from elsewhere
# does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Source package, the upstream version it is pinned to (the one Debian bookworm ships), recipe.
web_libraries=(
  "zlib 1.2.13 build_zlib"
  "libpng1.6 1.6.39 build_libpng"
  "freetype 2.12.1 build_freetype"
  "pixman 0.42.2 build_pixman"
  "libplist 2.2.0 build_libplist"
  "libsdl2 2.26.5 build_sdl2"
  "libsdl2-mixer 2.6.2 build_sdl2_mixer"
)

web_fail() {
  echo "web libraries: $*" >&2
  exit 1
}

# apt-get source needs a deb-src entry; this adds one for each Debian suite the machine already uses
# (deb822 stanzas and one-line entries alike).
ensure_source_entries() {
  local list=/etc/apt/sources.list.d/sprinkle-web-src
  [ -f "$list.sources" ] || [ -f "$list.list" ] && return 0
  local codename work
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || web_fail "cannot tell this Debian release's code name from /etc/os-release"
  work=$(mktemp -d)
  python3 - "$codename" "$work" <<'PY'
import glob, os, re, sys
codename, work = sys.argv[1:]
suites = {codename, codename + "-updates", codename + "-security"}
one_line, stanzas = [], []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    lines = open(path).read().splitlines() if os.path.exists(path) else []
    for line in lines:
        m = re.match(r"\s*deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)", line)
        if m and m.group(3) in suites:
            one_line.append("deb-src %s%s %s %s" % (m.group(1) or "", m.group(2), m.group(3), m.group(4)))
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in open(path).read().split("\n\n"):
        fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", stanza, re.M))
        wanted = [s for s in fields.get("Suites", "").split() if s in suites]
        if "deb" in fields.get("Types", "").split() and wanted and fields.get("Enabled", "yes") != "no":
            stanza = ["Types: deb-src", "URIs: " + fields["URIs"], "Suites: " + " ".join(wanted),
                      "Components: " + fields.get("Components", "main")]
            if "Signed-By" in fields:
                stanza.append("Signed-By: " + fields["Signed-By"])
            stanzas.append("\n".join(stanza))
if one_line:
    open(os.path.join(work, "list"), "w").write("\n".join(one_line) + "\n")
if stanzas:
    open(os.path.join(work, "sources"), "w").write("\n\n".join(stanzas) + "\n")
PY
  ls "$work"/* >/dev/null 2>&1 || web_fail "no Debian $codename archive in the apt sources to take sources from"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  for kind in list sources; do
    [ -f "$work/$kind" ] && $sudo install -m 644 "$work/$kind" "$list.$kind"
  done
  rm -rf "$work"
  echo "Added source entries for Debian $codename ($list.*); updating the package lists"
  $sudo apt-get update -qq
}

# The Debian versions of a source package with the pinned upstream version, newest first.
debian_versions() {
  local package=$1 upstream=$2
  apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
    while read -r v; do
      # Epoch, Debian revision and repacking marks (+dfsg, .dfsg) aside, the upstream version.
      [ "$(sed -E 's/^[0-9]+://; s/-[^-]*$//; s/([+~]|\.dfsg).*$//' <<<"$v")" = "$upstream" ] && echo "$v"
    done | sort -r -V
}

# Unpacks a source package into $1/<package> and prints the Debian version taken. Tries each Debian
# version of the pinned release, newest first; when the archive lacks every Debian patch set, takes
# the release tarball Debian ships (said on stderr).
fetch_source() {
  local into=$1 package=$2 upstream=$3 version
  local versions
  versions=$(debian_versions "$package" "$upstream")
  [ -n "$versions" ] || web_fail "Debian offers no source of $package $upstream (apt-cache showsrc $package)"
  rm -rf "$into" && mkdir -p "$into"
  for version in $versions; do
    if (cd "$into" && apt-get source -qq "$package=$version" >"$into/fetch.log" 2>&1); then
      unpacked_dir "$into" "$package"
      echo "$version"
      return 0
    fi
    rm -rf "${into:?}"/*
  done
  for version in $versions; do
    if (cd "$into" && apt-get source -qq --tar-only "$package=$version" >"$into/fetch.log" 2>&1); then
      local tarball
      tarball=$(ls "$into"/*.orig.tar.* | head -1)
      mkdir -p "$into/$package" && tar -xf "$tarball" -C "$into/$package" --strip-components=1
      echo "web libraries: $package $version: the archive lacks its Debian changes; building its release tarball" >&2
      echo "$version (release tarball)"
      return 0
    fi
  done
  cat "$into/fetch.log" >&2 || true
  web_fail "cannot fetch the source of $package $upstream (tried: $(echo $versions))"
}

# Moves the folder apt-get source unpacked to $1/<package>.
unpacked_dir() {
  local into=$1 package=$2 dir
  dir=$(find "$into" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$dir" ] || web_fail "apt-get source of $package unpacked nothing"
  mv "$dir" "$into/$package"
}

web_cmake() {
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$web_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$web_prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$build" -j "$web_jobs"
  cmake --install "$build"
}

build_zlib() {
  (cd "$1" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$web_prefix" &&
    emmake make -j "$web_jobs" libz.a && emmake make install)
}

build_libpng() {
  web_cmake "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$web_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$web_prefix/include"
}

build_freetype() {
  web_cmake "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$web_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$web_prefix/include"
}

# The generic C paths: WebAssembly has none of pixman's x86 or ARM assembly.
build_pixman() {
  (cd "$1" && CFLAGS=-O2 emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$web_prefix" --disable-shared --enable-static \
    --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
    --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
    --disable-gcc-inline-asm --disable-timers --disable-gtk --disable-libpng &&
    emmake make -C pixman -j "$web_jobs" install && emmake make install-pkgconfigDATA)
}

# libplist's own build needs autotools; its C library is eleven files, compiled here as its Makefile.am
# lists them.
build_libplist() {
  local src=$1 build=$2 version
  version=$(sed -n 's/^AC_INIT(\[[^]]*\], *\[\([^]]*\)\].*/\1/p' "$src/configure.ac")
  mkdir -p "$build"
  local objects=()
  for file in libcnary/node.c libcnary/node_list.c src/base64.c src/bytearray.c src/hashtable.c src/ptrarray.c \
    src/time64.c src/xplist.c src/bplist.c src/plist.c; do
    local object=$build/$(basename "$file" .c).o
    emcc -O2 -DHAVE_STRNDUP -DHAVE_STRPTIME -DHAVE_TIMEGM -I"$src/include" -I"$src" -I"$src/src" -I"$src/libcnary/include" \
      -c "$src/$file" -o "$object"
    objects+=("$object")
  done
  mkdir -p "$web_prefix/lib/pkgconfig" "$web_prefix/include/plist"
  rm -f "$web_prefix/lib/libplist-2.0.a"
  emar rcs "$web_prefix/lib/libplist-2.0.a" "${objects[@]}"
  cp "$src/include/plist/plist.h" "$web_prefix/include/plist/"
  sed -e "s|@prefix@|$web_prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@PACKAGE_NAME@|libplist|; s|@PACKAGE_VERSION@|$version|" \
    "$src/src/libplist-2.0.pc.in" >"$web_prefix/lib/pkgconfig/libplist-2.0.pc"
}

build_sdl2() {
  web_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

# MP3 through dr_mp3 (inside SDL_mixer's source); no other music formats.
build_sdl2_mixer() {
  web_cmake "$1" "$2" -DSDL2_DIR="$web_prefix/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF
  # Its build writes a pkg-config file for a shared library only.
  cat >"$web_prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$web_prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: 2.6.2
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC
}

# Builds whatever is not in the cache yet; prints one line per library.
build_web_libraries() {
  web_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
  command -v emcc >/dev/null || web_fail "emcc is missing (Debian package emscripten)"
  mkdir -p "$web_cache/stamps"
  exec 9>"$web_cache/lock"
  flock 9
  local emcc_version
  emcc_version=$(emcc --version | head -1)
  local sources_ready=false
  for entry in "${web_libraries[@]}"; do
    read -r package upstream recipe <<<"$entry"
    # The recipe and the compiler are part of what was built; a change in either rebuilds.
    local key
    key=$(printf '%s\n%s\n%s\n' "$upstream" "$emcc_version" "$(declare -f "$recipe")" | sha1sum | cut -c1-16)
    local stamp=$web_cache/stamps/$package
    if [ -f "$stamp" ] && [ "$(head -1 "$stamp")" = "$key" ]; then continue; fi
    if ! $sources_ready; then
      ensure_source_entries
      sources_ready=true
    fi
    local src=$web_cache/src/$package build=$web_cache/build/$package version
    version=$(fetch_source "$src" "$package" "$upstream")
    echo "Building $package $version for WebAssembly"
    rm -rf "$build"
    # Not run as a condition, so that errexit holds inside the recipe.
    local status=0
    set +e
    (set -e; "$recipe" "$src/$package" "$build") >"$web_cache/build-$package.log" 2>&1
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
      tail -40 "$web_cache/build-$package.log" >&2
      web_fail "building $package failed; the whole log is $web_cache/build-$package.log"
    fi
    printf '%s\n%s\n' "$key" "$version" >"$stamp"
    rm -rf "$src" "$build"
  done
  for entry in "${web_libraries[@]}"; do
    read -r package _ <<<"$entry"
    echo "web library: $package $(sed -n 2p "$web_cache/stamps/$package")"
  done
  flock -u 9
}
