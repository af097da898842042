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
