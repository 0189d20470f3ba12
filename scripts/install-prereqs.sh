#!/usr/bin/env bash
# Installs the missing build prerequisites with apt-get (needs root).
# Does nothing when everything is already there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t packages < <(scripts/check-prereqs.sh --all --missing-packages)
if [[ ${#packages[@]} -eq 0 ]]; then
  echo "prerequisites: ok"
  exit 0
fi
echo "missing packages: ${packages[*]}"
if [[ $(id -u) -ne 0 ]] || ! command -v apt-get >/dev/null 2>&1; then
  echo "cannot install them here (needs root and apt-get); run:" >&2
  echo "  apt-get install ${packages[*]}" >&2
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}"
scripts/check-prereqs.sh --all
