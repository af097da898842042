#!/bin/bash
# Writes the recipient master files the tests read (CP932 bytes). Run it after changing the text
# and commit the bytes.
set -euo pipefail
cd "$(dirname "$0")"

# A file as another program or a hand edit might leave it: blank and indented lines, LF and stray
# CR line ends, a quoted field with text after it, more and fewer than seven fields, a line whose
# first field is empty, a trailing comma, and a last line without a line end before a Ctrl-Z and
# junk that is never read.
{
  printf '\r\n  \t\r\n'
  printf '%s\r\n' '  山田商事株式会社 , "ﾔﾏﾀﾞ ｼｮｳｼﾞ" ,みなと銀行,銀行,本店,当座,1000001'
  printf '%s\n' '港北運送有限会社,"ｺｳﾎｸ ""ｳﾝｿｳ"""ｶﾌﾞ,みなと銀行,銀行,港南支店,普通,1000002'
  printf '%s\r\r\n' 'a,b,c,d,e,f,g,h,i'
  printf '%s\r\n' ',ﾅﾅｼ,ひばり銀行,銀行,駅前支店,普通,2000003'
  printf '青空\r印刷,ｱｵｿﾞﾗ,\r\n'
  printf '%s' '最後の行,"未閉じ, の引用'
  printf '\r\n\x1a'
  printf '%s\r\n' '読まれない行,x,y'
} | iconv -f UTF-8 -t CP932 > lenient.orv

# Bytes of every value but the line ends (NUL and Ctrl-Z inside a line included), invalid
# double-byte sequences, NUL bytes before a line and a lone lead byte at the very end.
{
  printf 'ok,\x85\x40,\x81\x20x\r\n'
  printf '\x00\x00\x00name,\xff\xfe\r\n'
  printf 'j'
  for i in 1 2 3; do
    for b in $(seq 0 255); do
      if [ "$b" -ne 10 ] && [ "$b" -ne 13 ]; then printf "\\x$(printf %02x "$b")"; fi
    done
  done
  printf '\r\n\x81'
} > junk.orv

# Payees of fictional companies at real banks and branches (as the zengin-code data set names
# them, written the ways users write them): the Zengin export resolves every one to its codes.
to_cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }
to_cp932 > zengin-payees.orv <<'TEXT'
東和商事株式会社,"ﾄｳﾜ ｼｮｳｼﾞ(ｶ",みずほ銀行,銀行,本店,普通,1234567
株式会社ミナト物産,カ）ミナトブッサン,三菱ＵＦＪ,銀行,千代田支店,当座,0012345
山本　一郎,"ﾔﾏﾓﾄ ｲﾁﾛｳ",ゆうちょ銀行,その他,一〇八,普通,9876543
有限会社大森製作所,ﾕ)ｵｵﾓﾘｾｲｻｸｼﾖ,さわやか,信金,大森支店,普通,７７７７７
TEXT

# The Zengin file of a small request, written by hand from the record layout (not by the
# program): the sender みずほ 東京営業部 当座 1234567, 依頼人コード 0123456789, 取組日 12月18日;
# transfers to 三菱ＵＦＪ 千代田 普通 0012345 (1,000,000 yen) and さわやか信金 大森 普通 0098765
# (29,580 yen). Every record is 120 bytes and ends with CR LF.
blanks() { printf '%*s' "$1" ''; }
{
  # data kind, type code, code kind, 依頼人コード, 依頼人名 C40, MMDD, bank N4 C15, branch N3 C15,
  # account type, account number, blank C17
  printf '%s\r\n' "1""21""0""0123456789""ｱｵﾊﾞｺｳｷﾞﾖｳ(ｶ$(blanks 28)""1218""0001""ﾐｽﾞﾎ$(blanks 11)""001""ﾄｳｷﾖｳ$(blanks 10)""2""1234567""$(blanks 17)"
  # data kind, bank N4 C15, branch N3 C15, clearing house 0000, account type, account number,
  # 受取人名 C30, amount N10, new code 0, customer codes C10 C10, transfer kind, EDI mark, blank C7
  printf '%s\r\n' "2""0005""ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ$(blanks 2)""103""ﾁﾖﾀﾞ$(blanks 11)""0000""1""0012345""ｶ)ﾐﾅﾄｼﾖｳｼﾞ$(blanks 20)""0001000000""0""$(blanks 10)""$(blanks 10)"" "" ""$(blanks 7)"
  printf '%s\r\n' "2""1310""ｻﾜﾔｶｼﾝｷﾝ$(blanks 7)""101""ｵｵﾓﾘ$(blanks 11)""0000""1""0098765""ﾔﾏﾀﾞ ｼﾖｳｼﾞ$(blanks 20)""0000029580""0""$(blanks 10)""$(blanks 10)"" "" ""$(blanks 7)"
  # data kind, count N6, total N12, blank C101
  printf '%s\r\n' "8""000002""000001029580""$(blanks 101)"
  # data kind, blank C119
  printf '%s\r\n' "9""$(blanks 119)"
} | iconv -f UTF-8 -t CP932 > zengin-request.txt
# A slip of the hand shows here, not in the test.
LC_ALL=C awk '{ if (length($0) != 121) { print "zengin-request.txt: record " NR " is " length($0) - 1 " bytes" > "/dev/stderr"; exit 1 } }' \
  zengin-request.txt
