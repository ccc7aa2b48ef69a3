#!/usr/bin/env bash
# Installs the Debian 12 packages of the groups given (all four when none is):
#   run    building and running the program and tidewright-cli (compiler, CMake, Ninja, lld, Qt,
#          the libraries, icons and fonts)
#   build  the developer's extras: ccache, make (for folders configured with it), clang-format,
#          clang-tidy
#   test   GoogleTest and Google Benchmark, the test servers (pyftpdlib, OpenSSH's sshd,
#          openssl, curl), ffmpeg (makes the media files of the enclosure tests), jsonschema for
#          the JSON Feed export's schema, clang with its fuzzer and sanitizer runtimes, GCC's
#          sanitizer runtimes
#   package the manual pages (scdoc), the Debian package (dpkg-dev computes its dependencies) and
#          the checks of scripts/check-package.sh
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

RUN=(
  cmake g++ ninja-build lld pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  qt6-translations-l10n libqt6svg6 qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  libxml2-dev libcurl4-openssl-dev libssl-dev libsodium-dev libsecret-1-dev libpcre2-dev nlohmann-json3-dev
  libavformat-dev
  xdg-utils libglib2.0-bin
  adwaita-icon-theme fonts-dejavu-core
)
BUILD=(ccache make clang-format clang-tidy)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib python3-openssl python3-jsonschema openssh-server openssh-client openssl
  curl ffmpeg
  clang libclang-rt-14-dev libasan8 libubsan1
)
PACKAGE=(
  scdoc dpkg-dev lintian appstream desktop-file-utils shared-mime-info man-db bash-completion
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run build test package)
wanted=()
for group in "${groups[@]}"; do
  case "$group" in
    run) wanted+=("${RUN[@]}") ;;
    build) wanted+=("${BUILD[@]}") ;;
    test) wanted+=("${TEST[@]}") ;;
    package) wanted+=("${PACKAGE[@]}") ;;
    *)
      echo "usage: $0 [run] [build] [test] [package]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq

# The upload tests start their own sshd on a loopback port; the system's SSH service that Debian
# would start and enable with the package must not come up. While this install runs, a
# policy-rc.d refuses every service start; afterwards the unit is disabled for later boots.
new_sshd=false
[[ " ${missing[*]} " == *" openssh-server "* ]] && new_sshd=true
own_policy=false
if $new_sshd && [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod 755 /usr/sbin/policy-rc.d
  own_policy=true
fi
status=0
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
if $own_policy; then
  $SUDO rm -f /usr/sbin/policy-rc.d
fi
[ $status -eq 0 ] || exit $status

if $new_sshd; then
  # Without a running systemd (a container) only the links that would start it at boot go.
  now=()
  [ -d /run/systemd/system ] && now=(--now)
  if command -v systemctl >/dev/null; then
    for unit in ssh.service ssh.socket; do
      $SUDO systemctl disable "${now[@]}" --quiet "$unit" 2>/dev/null || true
    done
  fi
fi
