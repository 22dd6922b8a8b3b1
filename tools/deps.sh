#!/usr/bin/env bash
# Installs what the build needs, when it is missing (Debian 12, as root).
set -euo pipefail
need=()
for p in g++ gfortran cmake ninja-build ccache lld python3 python3-numpy python3-scipy python3-matplotlib liblapack-dev liblapacke-dev \
         libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
         ghostscript librsvg2-bin libxml2-utils w3c-sgml-lib hershey-fonts-data \
         clang libclang-rt-14-dev clang-format \
         libcairo2-dev \
         libx11-dev xvfb xdotool x11-apps openbox xclip \
         fonts-liberation \
         hp2xx \
         poppler-utils texlive-font-utils \
         libcups2-dev cups cups-client cups-filters \
         libreoffice-impress-nogui; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
