#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR as a distribution would and
# checks what landed there with the desktop's own tools: the desktop file,
# the AppStream data, the man pages (and that they name every option the
# programs' --help names), the icons, and the MIME rules against files
# that are Quake maps and files that are not.
#
#   check-install.sh BUILD_DIR SOURCE_DIR
# Exit status 77 (a skipped test) when a tool it needs is missing; the
# README's test command installs them all.
set -uo pipefail

build=$1
source=$2
fixtures=$source/tests/fixtures

for tool in desktop-file-validate appstreamcli man groff update-mime-database gio; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

dest=$work/dest
if ! DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install"
fi
share=$dest/usr/share

# Everything in its place, and no cache the package manager builds.
for file in bin/tavik bin/tavik-ent share/applications/tavik.desktop \
  share/metainfo/org.example.tavik.Tavik.metainfo.xml share/mime/packages/tavik.xml \
  share/man/man1/tavik.1.gz share/man/man1/tavik-ent.1.gz \
  share/bash-completion/completions/tavik-ent share/icons/hicolor/scalable/apps/tavik.svg \
  share/doc/tavik/html/index.html share/doc/tavik/copyright; do
  [ -f "$dest/usr/$file" ] || fail "not installed: $file"
done
for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/tavik.png
  # The PNG's own width and height, at bytes 16 to 23.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "${width:-0}x${height:-0}" = "${size}x${size}" ] || fail "icon $size is ${width:-?}x${height:-?}"
done
for cache in mime/mime.cache mime/globs2 applications/mimeinfo.cache icons/hicolor/icon-theme.cache; do
  [ ! -e "$share/$cache" ] || fail "an install into a prefix wrote the cache $cache"
done

# The desktop's validators.
desktop-file-validate "$share/applications/tavik.desktop" || fail "desktop-file-validate"
main=$(grep '^Categories=' "$share/applications/tavik.desktop" | tr ';=' '\n\n' |
  grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility')
[ "$main" = 1 ] || fail "the desktop file has $main main categories"
appstreamcli validate --no-net "$share/metainfo/org.example.tavik.Tavik.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<release version=\"$("$dest/usr/bin/tavik-ent" --version | cut -d' ' -f2)\"" \
  "$share/metainfo/org.example.tavik.Tavik.metainfo.xml" || fail "the AppStream release is not this version"

for page in tavik tavik-ent; do
  gz=$share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings $page.1: $warnings"
  warnings=$(gzip -dc "$gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff $page.1: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
    gzip -dc "$gz" | grep -qx "\\.SH $section" || fail "$page.1 has no $section section"
  done
  gzip -dc "$gz" | grep -q "^\.TH .* \"Tavik $("$dest/usr/bin/tavik-ent" --version | cut -d' ' -f2)\"" ||
    fail "$page.1 does not name this version"
  for status in 0 1 2; do
    gzip -dc "$gz" | sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' | grep -qx "\\.B $status" ||
      fail "$page.1 does not say what status $status means"
  done
done

# The man pages and --help name the same options, commands and statuses.
options_of() { grep -oE -- '(^|[^a-z-])--[a-z][a-z0-9-]*' | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
man_options_of() { gzip -dc "$1" | grep -oE '\\-\\-[a-z][a-z0-9\\-]*' | sed 's/\\-/-/g' | sort -u; }
same_options() { # NAME HELP-TEXT MAN-PAGE
  local help man
  help=$(printf '%s\n' "$2" | options_of)
  man=$(man_options_of "$3")
  missing=$(comm -23 <(printf '%s\n' "$help") <(printf '%s\n' "$man"))
  [ -z "$missing" ] || fail "$1: in --help but not in the man page: $(echo $missing)"
  extra=$(comm -13 <(printf '%s\n' "$help") <(printf '%s\n' "$man"))
  [ -z "$extra" ] || fail "$1: in the man page but not in --help: $(echo $extra)"
}
ent=$dest/usr/bin/tavik-ent
ent_help=$("$ent" --help)
commands=$(printf '%s\n' "$ent_help" | sed -n 's/^  tavik-ent \([a-z]*\).*/\1/p')
[ -n "$commands" ] || fail "tavik-ent --help names no command"
all_help=$ent_help
for command in $commands; do
  gzip -dc "$share/man/man1/tavik-ent.1.gz" | grep -qx "\\.SS $command" || fail "tavik-ent.1 has no section for $command"
  command_help=$("$ent" "$command" --help)
  all_help+=$'\n'$command_help
  for status in 0 2; do
    printf '%s\n' "$command_help" | grep -q "^  $status  " || fail "tavik-ent $command --help does not say what $status means"
  done
done
same_options tavik-ent "$all_help" "$share/man/man1/tavik-ent.1.gz"
tavik_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$dest/usr/bin/tavik" --help) || fail "tavik --help without a display"
same_options tavik "$tavik_help" "$share/man/man1/tavik.1.gz"

# The MIME rules, read as a desktop reads them: the installed package in a
# data folder of its own, after the system's.
data=$work/data
mkdir -p "$data/mime/packages" "$work/files"
cp "$share/mime/packages/tavik.xml" "$data/mime/packages/"
update-mime-database "$data/mime" >/dev/null 2>&1 || fail "update-mime-database"
f=$work/files
printf 'Archive member included to satisfy reference by file (symbol)\n\n/usr/lib/gcc/crt1.o (_start)\n\nMemory Configuration\n' >"$f/linker.map"
printf '{"version":3,"file":"app.js","sources":["app.ts"],"names":[],"mappings":"AAAA,SAAS"}\n' >"$f/app.js.map"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<!ENTITY copy "(c)">\n' >"$f/chars.ent"
printf 'IBSP\056\0\0\0' >"$f/q3dm1.bsp" && head -c 400 /dev/zero >>"$f/q3dm1.bsp"
cp "$fixtures/base1-test.map" "$f/base1.map"
cp "$fixtures/qbspfeatures.map" "$f/qbspfeatures.map"
cp "$fixtures/tf/2v2.ent" "$f/2v2.ent"
cp "$fixtures/base1-test.bsp" "$f/base1.bsp"
cp "$fixtures/base1-test.bsp" "$f/base1"
cp "$fixtures/formats/qbspfeatures_bsp2.bsp" "$f/bsp2.bsp"
cp "$fixtures/formats/q2_light_group.bsp" "$f/q2.bsp"
cp "$fixtures/formats/hl_liquids_bmodels.bsp" "$f/hl.bsp"
expect_type() { # FILE TYPE
  local type
  type=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$f/$1" |
    sed -n 's/^ *standard::content-type: //p')
  [ "$type" = "$2" ] || fail "$1 is taken for ${type:-nothing}, not $2"
}
expect_type linker.map text/plain
expect_type app.js.map text/plain
expect_type base1.map text/x-quake-map
expect_type qbspfeatures.map text/x-quake-map
expect_type 2v2.ent text/x-quake-entities
expect_type chars.ent application/xml-external-parsed-entity
expect_type base1.bsp application/x-quake-bsp
expect_type bsp2.bsp application/x-quake-bsp
expect_type q2.bsp application/x-quake2-bsp
expect_type hl.bsp application/x-halflife-bsp
expect_type q3dm1.bsp application/octet-stream
# Without its name a compiled map's header makes no file one Tavik opens.
type=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$f/base1" |
  sed -n 's/^ *standard::content-type: //p')
grep -q "MimeType=.*$type;" "$share/applications/tavik.desktop" && fail "an extension-less file is taken for $type"
# The desktop file offers Tavik for each of its kinds, and for no other.
for type in $(sed -n 's/^MimeType=//p' "$share/applications/tavik.desktop" | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\">" "$share/mime/packages/tavik.xml" || fail "the desktop file names $type, which the rules do not define"
done

# A home-folder install builds the caches there when asked.
home=$work/home/.local
cmake -DCMAKE_INSTALL_PREFIX="$home" -DTAVIK_UPDATE_DESKTOP_CACHES=ON -P "$build/cmake_install.cmake" >/dev/null 2>&1 ||
  fail "install into a home folder"
[ -f "$home/share/mime/mime.cache" ] || fail "the home-folder install built no MIME cache"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "install checks passed"
