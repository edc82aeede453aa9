#!/usr/bin/env bash
# Installe les paquets Debian qui manquent pour construire, tester et lancer Morvelle.
set -euo pipefail

paquets=(
  build-essential cmake g++ make pkg-config
  googletest libgtest-dev libbenchmark-dev
  zlib1g-dev libzstd-dev sqlite3 clang clang-format-14 strace
  qt6-base-dev qt6-translations-l10n libgl-dev libxkbcommon-dev
  qt6-base-private-dev
  fonts-liberation xvfb xauth
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${manquants[*]}"
sudo_=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_[@]}" apt-get update -qq
"${sudo_[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
