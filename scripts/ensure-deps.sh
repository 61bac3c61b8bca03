#!/usr/bin/env bash
# ensure-deps.sh [LIST...]: installs the Debian packages of the lists in scripts/ (default deps.txt, what the
# game needs) when any is missing (as root), or prints the line to run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$@")
[[ ${#lists[@]} -gt 0 ]] || lists=(deps.txt)
wanted=()
for list in "${lists[@]}"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v '^\s*#' "$here/$list" | grep -v '^\s*$')
done
missing=()
for pkg in "${wanted[@]}"; do
  # A library installed for two architectures answers with one line for each.
  dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -qx "install ok installed" || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
# ":arm64" packages (the cross build's libraries) need that architecture known to dpkg first.
add_arch=""
if printf '%s\n' "${missing[@]}" | grep -q ':arm64$' && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  add_arch="dpkg --add-architecture arm64 && "
fi
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  [[ -z "$add_arch" ]] || dpkg --add-architecture arm64
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run this, then try again:" >&2
  echo "  ${add_arch:+sudo }${add_arch}sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
