#!/usr/bin/env bash
# The libraries of the browser build, compiled with emscripten from Debian's source packages, once per
# machine: each into $cache/<lib>-<version>-<key>/, then all of them into one prefix that
# cmake/WebDependencies.cmake reads. A library whose version, recipe and inputs are unchanged is not
# built again, and a new prefix is checked by compiling and running tools/web/DepsCheck.cpp.
#
#   scripts/web-deps.sh                  build what is missing; the prefix path is the last line
#   scripts/web-deps.sh --print-prefix   only print the prefix path (nothing is built)
#   scripts/web-deps.sh --check          run the check on the prefix even if it has passed before
#
# DOORSIGHT_WEB_CACHE moves the cache (default ~/.cache/doorsight-web); DOORSIGHT_WEB_JOBS sets the
# parallel jobs (default: the cores, at most 6). Safe to stop at any point: every result is built
# beside its place and moved there when complete.
set -Eeuo pipefail
# a failed command of this shell (not of a logged step, which says what failed) is named
loggedStep=""
trap '[ "$BASHPID" = "$$" ] && [ -z "$loggedStep" ] && echo "web-deps: stopped by a failed command at line $LINENO of $0" >&2' ERR

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${DOORSIGHT_WEB_CACHE:-$HOME/.cache/doorsight-web}
cores=$(nproc)
jobs=${DOORSIGHT_WEB_JOBS:-$((cores < 6 ? cores : 6))}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

mode=build
case "${1:-}" in
  "") ;;
  --print-prefix) mode=print ;;
  --check) mode=check ;;
  *) echo "usage: $0 [--print-prefix | --check]" >&2; exit 2 ;;
esac

# One line per library: name, Debian source package and version. The versions are bookworm's; zlib
# stays at the release's own one (the source of its security update is not served).
libraries=(
  "zlib       zlib       1:1.2.13.dfsg-1"
  "sqlite     sqlite3    3.40.1-2+deb12u2"
  "yaml-cpp   yaml-cpp   0.7.0+dfsg-8"
  "re2        re2        20220601+dfsg-1"
  "libdeflate libdeflate 1.14-1"
  "libpng     libpng1.6  1.6.39-2+deb12u5"
  "libjpeg    libjpeg-turbo 1:2.1.5-2"
  "freetype   freetype   2.12.1+dfsg-5+deb12u4"
  "libzip     libzip     1.7.3-1"
  "sdl2       libsdl2    2.26.5+dfsg-1"
  "icu-tools  icu        72.1-3+deb12u1"
  "icu        icu        72.1-3+deb12u1"
)
# Libraries a library is compiled against: their keys are part of its key.
declare -A needs=([libpng]=zlib [freetype]=zlib [libzip]=zlib [icu]=icu-tools)
# Built for this machine, used by other recipes only; not part of the prefix.
declare -A nativeOnly=([icu-tools]=1)
# Header-only libraries come from the installed -dev packages, linked into the prefix.
headerPackages=(libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev)
headerLinks=(glm nlohmann CLI stb)

cflags="-O2"
cxxflags="-O2"

say() { echo "web-deps: $*" >&2; }

# ---- recipes: each builds from $src (the unpacked source) in $work and installs into $out ----

cmakeBuild() {
  emcmake cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work" -j "$jobs"
  cmake --install "$work"
}

# The library's own CMake files, pointed at our zlib instead of searching the emscripten sysroot.
zlibArgs() {
  echo "-DZLIB_INCLUDE_DIR=$(dirOf zlib)/include" "-DZLIB_LIBRARY=$(dirOf zlib)/lib/libz.a"
}

# Compiles the given C files, $defines added, in parallel into the archive $out/lib/$1.
compileOne() {
  # shellcheck disable=SC2086
  emcc $cflags $defines -c "$1" -o "$work/obj/$(echo "${1#"$work"/}" | tr / _).o"
}
archive() {
  local name=$1; shift
  mkdir -p "$work/obj" "$out/lib"
  export -f compileOne
  export cflags defines work
  printf '%s\0' "$@" | xargs -0 -P "$jobs" -n 1 bash -c 'compileOne "$1"' _
  emar rcs "$out/lib/$name" "$work"/obj/*.o
}

pcFile() { # name version libs [cflags]
  mkdir -p "$out/lib/pkgconfig"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s for emscripten\nVersion: %s\nLibs: -L${libdir} %s\nCflags: -I${includedir}%s\n' \
    "$out" "$1" "$1" "$2" "$3" "${4:-}" >"$out/lib/pkgconfig/$1.pc"
}

# Debian's trimmed source breaks zlib's own CMake; the library is its top-level C files.
build_zlib() {
  local defines="-DHAVE_UNISTD_H -DHAVE_STDARG_H"
  archive libz.a "$src"/{adler32,compress,crc32,deflate,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c \
    "$src"/gz*.c
  mkdir -p "$out/include"
  cp "$src/zlib.h" "$src/zconf.h" "$out/include/"
  pcFile zlib 1.2.13 -lz
}

build_libpng() {
  # shellcheck disable=SC2046
  cmakeBuild -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON $(zlibArgs)
}

# Without the SIMD code (assembly and intrinsics of the native processors) and the TurboJPEG API;
# the type sizes of wasm32 are given, as for libzip. Its own install-folder rules take a relative
# library folder as relative to the working folder, hence the full path.
build_libjpeg() {
  cmakeBuild -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DCMAKE_INSTALL_LIBDIR="$out/lib" \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}

build_freetype() {
  # shellcheck disable=SC2046
  cmakeBuild -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON $(zlibArgs)
}

# The emscripten back-end: a WebGL 2 (ES 3.0) context; without threads, shared objects or assembly.
build_sdl2() {
  cmakeBuild -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}

# emscripten's type-size check misreports, so the sizes of wasm32 are given.
build_libzip() {
  # shellcheck disable=SC2046
  cmakeBuild -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF $(zlibArgs)
}

# The amalgamation is made by the source tree's own (native) tools, then compiled single-threaded.
build_sqlite() {
  mkdir -p "$work/native"
  (cd "$work/native" && "$src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c)
  local defines="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION"
  archive libsqlite3.a "$work/native/sqlite3.c"
  mkdir -p "$out/include"
  cp "$work/native/sqlite3.h" "$src/src/sqlite3ext.h" "$out/include/"
  pcFile sqlite3 3.40.1 -lsqlite3
}

# Its parse errors are exceptions, which the app catches.
build_yaml-cpp() {
  cmakeBuild -DCMAKE_CXX_FLAGS="$cxxflags -fexceptions" -DYAML_CPP_BUILD_TESTS=OFF \
    -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
}

# The flows' text patterns. Debian's source leaves out the generated character tables; they are
# made by the source's own scripts from the unicode-data package, as Debian's build makes them.
build_re2() {
  perl "$src/re2/make_perl_groups.pl" >"$src/re2/perl_groups.cc"
  local table
  for table in casefold groups; do
    /usr/bin/python3 "$src/re2/make_unicode_$table.py" >"$src/re2/unicode_$table.cc"
  done
  cmakeBuild -DRE2_BUILD_TESTING=OFF
}

# The portable C of the library; its x86 and arm parts compile to nothing for wasm.
build_libdeflate() {
  local defines="-I$src"
  archive libdeflate.a "$src"/lib/*.c "$src"/lib/*/*.c
  mkdir -p "$out/include"
  cp "$src/libdeflate.h" "$out/include/"
  pcFile libdeflate 1.14 -ldeflate
}

# ICU's tools run on this machine, so a native build comes first: its build tree, which the cross
# build of the two libraries reads. The data is cut down to what the app asks for (root and Dutch:
# collation, case mapping, number formats) and compiled in as C, made by the native genccode.
build_icu-tools() {
  (cd "$out" && "$src/source/configure" --disable-tests --disable-samples --disable-extras \
    --disable-layoutex --disable-icuio && make -j "$jobs")
  # objects and the unpacked data are not read again
  find "$out" -name '*.o' -delete
  rm -rf "$out/data/out"
}

icuDataKeep='^(coll/|curr/)?(root|nl|nl_NL|pool|res_index)\.res$|^coll/ucadata\.icu$|^cnvalias\.icu$|^(numberingSystems|plurals|likelySubtags)\.res$'
build_icu() {
  local native cross=$work/cross
  native=$(dirOf icu-tools)
  mkdir -p "$cross/lib"
  (cd "$cross" && emconfigure "$src/source/configure" --host=wasm32-unknown-linux \
    --with-cross-build="$native" --enable-static --disable-shared --disable-tools --disable-tests \
    --disable-samples --disable-extras --disable-layoutex --disable-icuio --with-data-packaging=static \
    CFLAGS="$cflags" CXXFLAGS="$cxxflags")
  emmake make -C "$cross/common" -j "$jobs"
  emmake make -C "$cross/i18n" -j "$jobs"

  local dat=$src/source/data/in/icudt72l.dat data=$work/data
  mkdir -p "$data/trimmed"
  LD_LIBRARY_PATH=$native/lib "$native/bin/icupkg" -l "$dat" >"$data/all.txt"
  grep -Ev "$icuDataKeep" "$data/all.txt" >"$data/drop.txt"
  LD_LIBRARY_PATH=$native/lib "$native/bin/icupkg" -r "$data/drop.txt" "$dat" "$data/trimmed/icudt72l.dat"
  # the C array is named after the file, and ICU links against icudt72_dat
  cp "$data/trimmed/icudt72l.dat" "$data/icudt72.dat"
  LD_LIBRARY_PATH=$native/lib "$native/bin/genccode" -d "$data" "$data/icudt72.dat"
  local defines="-I$src/source/common"
  archive libicudata.a "$data/icudt72_dat.c"

  mkdir -p "$out/include/unicode" "$out/lib"
  cp "$src"/source/common/unicode/*.h "$src"/source/i18n/unicode/*.h "$out/include/unicode/"
  cp "$cross/lib/libicuuc.a" "$cross/lib/libicui18n.a" "$out/lib/"
  pcFile icu-uc 72.1 "-licuuc -licudata"
  pcFile icu-i18n 72.1 "-licui18n -licuuc -licudata"
}

# Links every library's tree into $prefix.partial; the header-only libraries are links to /usr/include.
mergePrefix() {
  say "merging into $prefix"
  rm -rf "$prefix.partial"
  mkdir -p "$prefix.partial/include" "$prefix.partial/lib/pkgconfig" "$prefix.partial/share"
  for line in "${libraries[@]}"; do
    read -r name _ <<<"$line"
    [ -n "${nativeOnly[$name]:-}" ] && continue
    cp -al "$(dirOf "$name")"/. "$prefix.partial/"
  done
  # paths to any library's tree (a CMake file names its dependencies' too) now point into the prefix;
  # sed writes a new file, so the linked original keeps its paths
  for line in "${libraries[@]}"; do
    read -r name _ <<<"$line"
    dir=$(dirOf "$name")
    { grep -rlI --null -F "$dir" "$prefix.partial" || true; } | xargs -0 -r sed -i "s|$dir|$prefix|g"
  done
  rm -f "$prefix.partial/.key"
  # only these headers from /usr/include, so nothing else of the native system reaches em++
  for link in "${headerLinks[@]}"; do
    [ -d "/usr/include/$link" ] || { say "/usr/include/$link is missing; run scripts/setup.sh"; exit 1; }
    ln -s "/usr/include/$link" "$prefix.partial/include/$link"
  done
  echo "$prefixInputs" >"$prefix.partial/.complete"
  mv "$prefix.partial" "$prefix"
}

# ---- keys: a library is rebuilt when its version, recipe, flags, compiler or inputs change ----

emccVersion=$(emcc --version 2>/dev/null | head -n1 || echo none)
declare -A keys versions packages
for line in "${libraries[@]}"; do
  read -r name package version <<<"$line"
  versions[$name]=$version
  packages[$name]=$package
done

# The key is in the name, so branches with other recipes keep their own builds instead of taking turns.
dirOf() { echo "$cache/$1-${versions[$1]#*:}-$(keyOf "$1")"; }

keyOf() {
  local name=$1
  if [ -z "${keys[$name]:-}" ]; then
    local inputs
    inputs="${versions[$name]} $cflags $cxxflags $emccVersion $(declare -f "build_$name" cmakeBuild zlibArgs compileOne archive pcFile)"
    [ "$name" = icu ] && inputs+=" $icuDataKeep"
    for dep in ${needs[$name]:-}; do inputs+=" $(keyOf "$dep")"; done
    keys[$name]=$(echo "$inputs" | sha256sum | cut -c1-10)
  fi
  echo "${keys[$name]}"
}

headerVersions=$(dpkg-query -W -f='${Package}=${Version} ' "${headerPackages[@]}" 2>/dev/null || true)
prefixInputs="$headerVersions $(declare -f mergePrefix)"
for line in "${libraries[@]}"; do
  read -r name _ <<<"$line"
  prefixInputs+=" $name=$(keyOf "$name")"
done
prefix=$cache/prefix-$(echo "$prefixInputs" | sha256sum | cut -c1-12)

if [ "$mode" = print ]; then
  echo "$prefix"
  exit 0
fi

# ---- sources: apt-get source through a private configuration with deb-src entries ----

apt=$cache/apt
aptReady=""
aptPrivate() { # apt-get or apt-cache, then its arguments
  "$1" -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Dir::State::Status=/var/lib/dpkg/status \
    -o APT::Sandbox::User="$(id -un)" "${@:2}"
}
aptUpdate() {
  [ -n "$aptReady" ] && return 0
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main
EOF
  aptPrivate apt-get update -qq
  aptReady=1
}

# Unpacks the Debian source (with Debian's patches) of a library into $1.
unpack() {
  local name=$1 dest=$2 package=${packages[$1]} version=${versions[$1]}
  local dsc=$cache/src/${package}_${version#*:}.dsc
  if [ ! -f "$dsc" ]; then
    aptUpdate
    mkdir -p "$cache/src"
    if ! (cd "$cache/src" && aptPrivate apt-get source --download-only -qq "$package=$version"); then
      say "$package $version is not served (any more); served now:" \
        "$(aptPrivate apt-cache showsrc "$package" | sed -n 's/^Version: //p' | tr '\n' ' ')-" \
        "update its line in scripts/web-deps.sh"
      return 1
    fi
  fi
  # checks the files against the .dsc's checksums (the .dsc came through apt's signed index)
  dpkg-source -x "$dsc" "$dest" >/dev/null
}

# ---- the build ----

# Runs "$@" under set -e with its output in the log $1; a failure shows the log's end and stops.
runLogged() {
  local log=$1 what=$2 status
  shift 2
  # set -e holds in the subshell only outside a condition, hence the status read afterwards
  set +e
  loggedStep=$what
  (set -e; "$@") >"$log" 2>&1
  status=$?
  loggedStep=""
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 25 "$log" >&2
    say "$what failed; the whole log is $log"
    exit 1
  fi
}

buildOne() {
  unpack "$1" "$src"
  "build_$1"
}

checkPrefix() {
  emcmake cmake -S "$repo/tools/web" -B "$work" -G Ninja -DDOORSIGHT_WEB_PREFIX="$prefix"
  cmake --build "$work" -j "$jobs"
  node --no-experimental-fetch "$work/deps-check.js"
}

mkdir -p "$cache/logs"
exec 9>"$cache/.lock"
if ! flock -n 9; then
  say "another build holds $cache/.lock; waiting"
  flock 9
fi

# what an interrupted run left behind
rm -rf "$cache"/*.partial "$cache/work"

command -v emcc >/dev/null || { say "emcc not found; run scripts/setup.sh --web"; exit 1; }

started=$SECONDS
built=0
for line in "${libraries[@]}"; do
  read -r name _ <<<"$line"
  dir=$(dirOf "$name")
  key=$(keyOf "$name")
  [ "$(cat "$dir/.key" 2>/dev/null)" = "$key" ] && continue

  log=$cache/logs/$name.log
  say "$name ${versions[$name]}: building (log: $log)"
  out=$dir.partial
  work=$cache/work/$name
  src=$work/src
  rm -rf "$out" "$work"
  mkdir -p "$work" "$out"
  t0=$SECONDS
  runLogged "$log" "$name ${versions[$name]}" buildOne "$name"
  # the installed files name $out; they live at $dir
  { grep -rlI --null -F "$out" "$out" || true; } | xargs -0 -r sed -i "s|$out|$dir|g"
  echo "$key" >"$out/.key"
  rm -rf "$dir"
  mv "$out" "$dir"
  rm -rf "$work"
  built=$((built + 1))
  say "$name ${versions[$name]}: done in $((SECONDS - t0)) s"
done

if [ ! -f "$prefix/.complete" ]; then
  mergePrefix
  built=$((built + 1))
fi

if [ "$mode" = check ] || [ ! -f "$prefix/.checked" ]; then
  say "checking the prefix with tools/web/DepsCheck.cpp"
  log=$cache/logs/check.log
  work=$cache/work/check
  rm -rf "$work"
  runLogged "$log" "the check of $prefix" checkPrefix
  sed -n 's/^check: /  /p' "$log" >&2
  touch "$prefix/.checked"
  rm -rf "$work"
fi

# Marks what this run uses; trees no run has used for two weeks (other recipes, old versions) go.
for line in "${libraries[@]}"; do
  read -r name _ <<<"$line"
  touch "$(dirOf "$name")/.key"
done
touch "$prefix/.complete"
find "$cache" -mindepth 2 -maxdepth 2 \( -name .key -o -name .complete \) -mtime +14 -printf '%h\0' |
  xargs -0 -r rm -rf

size=$(du -sh "$prefix" | cut -f1)
if [ "$built" -eq 0 ]; then
  say "up to date: $prefix ($size)"
else
  say "ready in $((SECONDS - started)) s: $prefix ($size)"
fi
echo "$prefix"
