#!/bin/bash
# Refreshes data/holidays.txt, the Japanese national holidays the program uses to tell bank
# business days, from the MIT-licensed npm package @holiday-jp/holiday_jp
# (https://github.com/holiday-jp/holiday_jp-js). Needs npm and node; only this refresh needs them,
# never the build or the tests. Change VERSION, run, check the line it prints and commit the file
# with LICENSE.txt beside this script.
#
# The file is UTF-8 text with LF line ends. Its first line is
#   HOLIDAY-JP<TAB>version<TAB>first year<TAB>last year<TAB>number of holidays<TAB>CRC-32
# where the CRC-32 (as zip's, eight lower-case hex digits) covers every byte after that line, and
# every following line is "yyyymmdd<TAB>name", in date order. The program reads no file whose first
# line does not match the rest, so a date moved by hand is refused, not believed. The years are those the package
# lists every holiday for; a date outside them is not guessed.
set -euo pipefail
VERSION=${1:-2.5.1}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../holidays.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "@holiday-jp/holiday_jp@$VERSION" >/dev/null && tar xzf holiday-jp-holiday_jp-*.tgz)

node - "$work/package/lib/holidays.js" "$VERSION" >"$out.new" <<'JS'
const [dataFile, version] = process.argv.slice(2);
const module_ = require(dataFile);
const data = module_.holidays || module_;
const dates = Object.keys(data).sort();
const lines = [];
for (const date of dates) {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date) || data[date].date !== date) throw new Error(`date ${date}`);
  const name = data[date].name;
  if (!name || /[\t\r\n]/.test(name)) throw new Error(`name of ${date}`);
  lines.push(date.replace(/-/g, "") + "\t" + name);
}
const first = dates[0].slice(0, 4), last = dates[dates.length - 1].slice(0, 4);
const body = Buffer.from(lines.join("\n") + "\n", "utf8");
let crc = 0xFFFFFFFF;
for (const byte of body) {
  crc ^= byte;
  for (let k = 0; k < 8; k++) crc = crc & 1 ? (0xEDB88320 ^ (crc >>> 1)) >>> 0 : crc >>> 1;
}
crc = (crc ^ 0xFFFFFFFF) >>> 0;
const head = ["HOLIDAY-JP", version, first, last, lines.length, crc.toString(16).padStart(8, "0")].join("\t");
process.stdout.write(head + "\n");
process.stdout.write(body);
process.stderr.write(`${lines.length} holidays, ${first} to ${last}\n`);
JS
mv "$out.new" "$out"
cp "$work/package/LICENSE" "$here/LICENSE.txt"
echo "wrote $out ($(wc -c <"$out") bytes)"
