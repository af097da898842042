#!/bin/bash
# Writes the shipped sample files orvik.ini and sample.orv from the UTF-8 text below:
# CP932 bytes, every line ending in CR LF. Run it after changing the text and commit the bytes.
set -euo pipefail
cd "$(dirname "$0")"

to_cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

# The sender master: one value per line, lines 0 to 22.
to_cp932 > orvik.ini <<'TEXT'
株式会社青葉工業
ｱｵﾊﾞｺｳｷﾞｮｳ(ｶ
みなと市中央区港町１－２－３
099
555
0123
315
30000
105
525
30000
315
630
30000
420
みなと銀行
銀行
本店
当座
1234567
-18
0
0
TEXT

# The recipient master: company, furigana, institution, kind, branch, account type, account number.
to_cp932 > sample.orv <<'TEXT'
山田商事株式会社,"ﾔﾏﾀﾞ ｼｮｳｼﾞ",みなと銀行,銀行,本店,当座,1000001
港北運送有限会社,"ｺｳﾎｸ ｳﾝｿｳ",みなと銀行,銀行,港南支店,普通,1000002
青空印刷株式会社,"ｱｵｿﾞﾗ ｲﾝｻﾂ",ひばり銀行,銀行,駅前支店,普通,2000003
株式会社丸三工務店,"ﾏﾙｻﾝ ｺｳﾑﾃﾝ",かもめ信金,信金,本店,当座,3000004
さくら食品有限会社,"ｻｸﾗ ｼｮｸﾋﾝ",しらさぎ信組,信組,北町支店,普通,4000005
みどり農園,"ﾐﾄﾞﾘ ﾉｳｴﾝ",東山農協,農協,本所,貯蓄,5000006
有限会社中村電機,"ﾅｶﾑﾗ ﾃﾞﾝｷ",こだま労金,その他,中央支店,その他,6000007
株式会社北斗システム,"ﾎｸﾄ ｼｽﾃﾑ",ひばり銀行,銀行,本店,当座,2000008
鈴木会計事務所,"ｽｽﾞｷ ｶｲｹｲ",かもめ信金,信金,海岸支店,貯蓄,3000009
田中建材株式会社,"ﾀﾅｶ ｹﾝｻﾞｲ",あおば信金,信金,本店,普通,7000010
株式会社ライト商会,"ﾗｲﾄ ｼｮｳｶｲ",西原農協,農協,西原支所,当座,8000011
佐藤　花子,"ｻﾄｳ ﾊﾅｺ",にじ信託,その他,本店,普通,9000012
TEXT
