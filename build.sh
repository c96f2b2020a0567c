#!/usr/bin/env bash
# Set-up and build of Mirsek on Debian/Ubuntu.
#   ./build.sh run    install what is missing, build, open the search window
#   ./build.sh test   install what is missing, build the test build, run every test
#   ./build.sh deb    install what is missing, build, make the two .debs in build/release/
#   ./build.sh deb-test  the same, then install them into a clean Debian root made with
#                     debootstrap (root and the network to a Debian mirror needed; a few minutes)
set -euo pipefail
cd "$(dirname "$0")"

packages=(git cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev dbus xvfb xauth
          libglib2.0-dev desktop-file-utils libxml2-utils
          librsvg2-bin scdoc appstream dpkg-dev file man-db libglib2.0-bin python3 zsh fish
          lintian qt6-l10n-tools qt6-tools-dev qt6-translations-l10n at-spi2-core python3-pyatspi
          x11-utils
          libre2-dev libicu-dev
          libarchive-dev libpoppler-cpp-dev libexpat1-dev
          gzip bzip2 xz-utils zstd lz4 ncompress zip tar p7zip-full cpio binutils xorriso qpdf ugrep pdfgrep)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The engine's tests under the thread sanitizer, in shards side by side. The tests of a bus
# error (the sanitizer takes that signal over) and of files of gigabytes stay with the main
# test build.
tsan_engine_tests() {
  local n i status=0 pids=()
  n=$(nproc)
  ((n > 8)) && n=8
  for ((i = 0; i < n; i++)); do
    GTEST_TOTAL_SHARDS=$n GTEST_SHARD_INDEX=$i LC_ALL=C.UTF-8 \
      TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/support/tsan.supp" \
      build/tsan/bin/engine_tests --gtest_brief=1 \
      --gtest_filter='-*Shrink*:*Truncat*:*truncat*:*GiB*' &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || status=1; done
  [ $status -eq 0 ] && echo "Engine tests under the thread sanitizer: passed"
  return $status
}

case "${1:-}" in
  run)
    install_missing
    cmake --preset release >/dev/null
    cmake --build --preset release
    shift
    exec build/release/bin/mirsek "$@"
    ;;
  test)
    install_missing
    cmake --preset test >/dev/null
    cmake --build --preset test
    ctest --preset test -j"$(nproc)"
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan
    tsan_engine_tests
    ;;
  deb | deb-test)
    install_missing
    cmake --preset release >/dev/null
    cmake --build --preset release
    rm -f build/release/*.deb
    cpack -G DEB --config build/release/CPackConfig.cmake -B build/release
    if [ "$1" = deb-test ]; then
      packages=(debootstrap)
      install_missing
      bash packaging/deb_root_test.sh build/release
    fi
    ;;
  *)
    echo "usage: $0 run|test|deb|deb-test" >&2
    exit 2
    ;;
esac
