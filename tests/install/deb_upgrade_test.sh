#!/bin/bash
# An upgrade of the Debian package over an installed one brings the new help to the user, and keeps
# a help the user edited. The package is the one cpack makes from this build; the newer release is
# that package repacked with a higher version and a changed help whose hash is added to the list of
# shipped helps, as a real release that changes the help does. Both are installed with dpkg into a
# private root with a database of its own (the machine's packages are left alone, so neither root
# nor the package's dependencies are needed; the program itself runs on the machine's libraries).
#   deb_upgrade_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cpack dpkg dpkg-deb sha256sum md5sum; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 0; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The one component, so that the list of a user's own install (build/install_manifest.txt) stays.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" \
    -D "CPACK_INSTALL_CMAKE_PROJECTS=$build;orvik;Unspecified;/" >/dev/null
old=$(echo "$scratch"/pkg/orvik_*.deb)
[ -f "$old" ] || { echo "cpack made no package"; exit 1; }
contents=$(dpkg-deb -c "$old")
grep -q ' \./usr/share/doc/orvik/copyright$' <<< "$contents" || { echo "no copyright file in the package"; exit 1; }
dpkg-deb --fsys-tarfile "$old" | tar -xOf - ./usr/libexec/orvik/orvik > "$scratch/program"
file "$scratch/program" | grep -q ', stripped' || { echo "the packaged program is not stripped"; exit 1; }

# The next release: a higher version and a changed help, listed as shipped.
tree="$scratch/next"
dpkg-deb -R "$old" "$tree"
sed -i 's/^Version: .*/&+1/' "$tree/DEBIAN/control"
printf '<p>next release</p>\n' >> "$tree/usr/share/orvik/orvik.hlp"
echo "$(sha256sum < "$tree/usr/share/orvik/orvik.hlp" | cut -d ' ' -f 1) next release" >> "$tree/usr/share/orvik/orvik.hlp.shipped"
if [ -f "$tree/DEBIAN/md5sums" ]; then
    (cd "$tree" && find usr -type f | sort | xargs md5sum > DEBIAN/md5sums)
fi
new="$scratch/next.deb"
dpkg-deb --root-owner-group -Zgzip -z1 -b "$tree" "$new" >/dev/null

root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
install_package() {
    dpkg --root="$root" --force-depends,not-root -i "$1" > "$scratch/dpkg.log" 2>&1 ||
        { cat "$scratch/dpkg.log"; echo "dpkg -i $1 failed"; exit 1; }
}
# Starts the installed program through its starter for two users' working folders; it ends
# once its first frame is drawn. (In the sanitizer build leaks are not this test's question: the
# program's own tests check them.)
start() {
    for user in kept edited; do
        HOME="$scratch/$user" XDG_RUNTIME_DIR="$scratch/$user/run" ORVIK_FIRST_FRAME="$scratch/$user/frame" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            QT_QPA_PLATFORM=offscreen timeout 30 "$root/usr/bin/orvik" >/dev/null 2>&1 ||
            { echo "the installed program did not start for $user"; exit 1; }
        [ -s "$scratch/$user/frame" ] || { echo "the installed program drew no window for $user"; exit 1; }
        rm "$scratch/$user/frame"
    done
}
for user in kept edited; do mkdir -p -m 700 "$scratch/$user/run"; done

install_package "$old"
start
cmp -s "$scratch/kept/orvik/orvik.hlp" "$root/usr/share/orvik/orvik.hlp" || { echo "first start: help not copied"; exit 1; }
printf '<p>my own notes</p>\n' >> "$scratch/edited/orvik/orvik.hlp"
cp "$scratch/edited/orvik/orvik.hlp" "$scratch/edited.hlp"

install_package "$new"
version=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' orvik)
[ "$version" = "$(dpkg-deb -f "$new" Version)" ] || { echo "after the upgrade dpkg has version $version"; exit 1; }
cmp -s "$root/usr/share/orvik/orvik.hlp" "$tree/usr/share/orvik/orvik.hlp" || { echo "the upgrade did not install the new help"; exit 1; }
start
cmp -s "$scratch/kept/orvik/orvik.hlp" "$tree/usr/share/orvik/orvik.hlp" || { echo "after the upgrade the user still has the old help"; exit 1; }
cmp -s "$scratch/edited/orvik/orvik.hlp" "$scratch/edited.hlp" || { echo "the upgrade overwrote the user's edited help"; exit 1; }
cmp -s "$scratch/edited/orvik/orvik.hlp.new" "$tree/usr/share/orvik/orvik.hlp" || { echo "no new help beside the edited one"; exit 1; }
echo "package upgrade test passed"
