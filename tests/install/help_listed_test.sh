#!/bin/sh
# The help that ships now is in the list of shipped helps: without it, the next release would take
# this help for the user's own and never replace it. (After changing data/orvik.hlp, add the line
# that sha256sum data/orvik.hlp prints to data/orvik.hlp.shipped.)
#   help_listed_test.sh DATA_DIR
set -eu
data=$1
sum=$(sha256sum <"$data/orvik.hlp" | cut -d ' ' -f 1)
if grep -v '^#' "$data/orvik.hlp.shipped" | cut -d ' ' -f 1 | grep -qx "$sum"; then
    echo "the shipped help ($sum) is listed"
else
    echo "data/orvik.hlp ($sum) is not in data/orvik.hlp.shipped: add its hash at the end"
    exit 1
fi
