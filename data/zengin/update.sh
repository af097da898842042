#!/bin/bash
# Refreshes data/zengin-code.txt, the bank and branch codes the Zengin export reads, from the
# MIT-licensed npm package zengin-code (https://github.com/zengin-code). Needs npm, node and iconv;
# only this refresh needs them, never the build or the tests. Change VERSION, run, check the
# counts it prints and commit the new file.
#
# The file is CP932 text with LF line ends. Its first line vouches for the rest, which the program
# checks before it reads anything: "ZENGIN-CODE", the version, the institution count, the branch
# count and the CRC-32 (as zip's) of every byte after that line, tab-separated. Then lines
# starting with "#" are comments. An institution
# is a line "B<TAB>code(4)<TAB>name<TAB>kana", followed by its branches "code(3)<TAB>name<TAB>kana".
# Names are as the data set writes them; kana is turned into half-width katakana (the data set's
# kana has no small letters), so it is written into the records as it stands. ヲ is written ｵ, as
# the banks' published character sets have no ｦ.
set -euo pipefail
VERSION=${1:-1.0.0-p20260824}
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../zengin-code.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "zengin-code@$VERSION" >/dev/null && tar xzf zengin-code-*.tgz)

node - "$work/package/lib/zengin-data.js" "$VERSION" "$work/counts" >"$work/zengin-code.utf8" <<'JS'
const [dataFile, version] = process.argv.slice(2);
const data = require(dataFile);
const full = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン" +
             "ァィゥェォッャュョー";
const half = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｵﾝ" + "ｱｲｳｴｵﾂﾔﾕﾖ-";
function halfKana(text, where) {
  let out = "";
  for (const ch of text.normalize("NFD")) {
    const i = full.indexOf(ch);
    const code = ch.codePointAt(0);
    if (i >= 0) out += half[i];
    else if (ch === "\u3099") out += "ﾞ";
    else if (ch === "\u309A") out += "ﾟ";
    else if (ch === "\u3000" || ch === " ") out += " ";
    else if (ch === "－" || ch === "‐" || ch === "-") out += "-";
    else if (code >= 0xFF01 && code <= 0xFF5E) out += String.fromCodePoint(code - 0xFEE0).toUpperCase();
    else if (/[A-Za-z0-9().\/]/.test(ch)) out += ch.toUpperCase();
    else throw new Error(`${where}: kana "${text}" has "${ch}"`);
  }
  return out;
}
const clean = (text) => text.replace(/[\t\r\n]/g, " ");
let banks = 0, branches = 0;
const lines = [
  `# zengin-code ${version} (npm package zengin-code, MIT licence, Copyright (c) 2015 Sho Kusano)`,
  "# Written by data/zengin/update.sh; do not edit by hand.",
];
for (const code of Object.keys(data).sort()) {
  const bank = data[code];
  if (!/^\d{4}$/.test(bank.code)) throw new Error(`bank code ${bank.code}`);
  lines.push(["B", bank.code, clean(bank.name), halfKana(bank.kana, bank.code)].join("\t"));
  banks++;
  for (const bcode of Object.keys(bank.branches).sort()) {
    const branch = bank.branches[bcode];
    if (!/^\d{3}$/.test(branch.code)) throw new Error(`branch code ${bank.code}-${branch.code}`);
    lines.push([branch.code, clean(branch.name), halfKana(branch.kana, bank.code + "-" + branch.code)].join("\t"));
    branches++;
  }
}
process.stdout.write(lines.join("\n") + "\n");
require("fs").writeFileSync(process.argv[4], `${banks}\t${branches}`);
process.stderr.write(`${banks} institutions, ${branches} branches\n`);
JS

iconv -f UTF-8 -t CP932 "$work/zengin-code.utf8" >"$work/body.cp932"
node - "$work/body.cp932" "$VERSION" "$work/counts" >"$out.new" <<'JS'
const fs = require("fs");
const [bodyFile, version, countsFile] = process.argv.slice(2);
const body = fs.readFileSync(bodyFile);
let crc = 0xFFFFFFFF;
for (const byte of body) {
  crc ^= byte;
  for (let k = 0; k < 8; k++) crc = crc & 1 ? (0xEDB88320 ^ (crc >>> 1)) >>> 0 : crc >>> 1;
}
crc = (crc ^ 0xFFFFFFFF) >>> 0;
const [banks, branches] = fs.readFileSync(countsFile, "utf8").split("\t");
process.stdout.write(["ZENGIN-CODE", version, banks, branches, crc.toString(16).padStart(8, "0")].join("\t") + "\n");
process.stdout.write(body);
JS
mv "$out.new" "$out"
cp "$work/package/LICENSE.txt" "$here/LICENSE.txt"
echo "wrote $out ($(wc -c <"$out") bytes)"
