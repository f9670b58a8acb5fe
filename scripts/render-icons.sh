#!/usr/bin/env bash
# Renders the views' SVG icons and the logo to the PNG files the program carries (Debian serves no SVG
# plugin for the Windows build's Qt, so the program reads PNG everywhere). Run after changing an SVG; needs
# rsvg-convert (Debian's librsvg2-bin). The icons are drawn at 128 px, enough for their largest use (52 px)
# on a screen of twice the density; the logo at four times its 56 px.
set -euo pipefail
cd "$(dirname "$0")/../assets/graphics"
for svg in icons/*.svg; do
  rsvg-convert -w 128 -h 128 -o "${svg%.svg}.png" "$svg"
done
rsvg-convert -w 224 -h 224 -o logo.png logo.svg
