#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run, test and benchmark.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

# The upload tests start their own servers on 127.0.0.1: pyftpdlib (with TLS through
# python3-openssl) and OpenSSH's sshd with a configuration of their own. Note that Debian enables
# the system's ssh service when openssh-server is installed; `sudo systemctl disable --now ssh`
# turns it off again on a machine that should take no SSH log-ons.

PACKAGES=(
  cmake g++ make pkg-config clang-format clang-tidy clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  qt6-translations-l10n
  libqt6svg6 qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  libxml2-dev libcurl4-openssl-dev libssl-dev libsodium-dev libsecret-1-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib python3-openssl openssh-server openssh-client openssl curl
  xdg-utils libglib2.0-bin
  adwaita-icon-theme fonts-dejavu-core
)

# Packaging: the manual pages (scdoc), the Debian package (dpkg-dev computes its dependencies) and
# the checks of scripts/check-package.sh.
PACKAGES+=(
  scdoc dpkg-dev lintian appstream desktop-file-utils shared-mime-info man-db bash-completion
)

missing=()
for p in "${PACKAGES[@]}"; do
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
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
