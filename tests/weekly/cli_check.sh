#!/bin/sh
# quorvel weekly update|list and --level KEY against a loopback HTTPS server, as a self-hoster runs them.
# $1 the game, $2 a fresh folder, $3 the folder of this script. Exits non-zero with the reason on a mismatch.
set -u
game=$1 work=$2 here=$3
rm -rf "$work" && mkdir -p "$work/root" || exit 1
sh "$here/make_certs.sh" "$work" || { echo "openssl could not make the certificates"; exit 1; }
mkfifo "$work/hold"
python3 "$here/feed_server.py" --root "$work/root" --cert "$work/cert.pem" --key "$work/key.pem" \
  --bad-cert "$work/bad-cert.pem" --bad-key "$work/bad-key.pem" --log "$work/requests.log" \
  <"$work/hold" >"$work/ports" &
server=$!
exec 3>"$work/hold"  # the server serves while this stays open
trap 'exec 3>&-; kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
for i in $(seq 50); do [ -s "$work/ports" ] && break; sleep 0.1; done
port=$(sed -n 's/.*"https": \([0-9]*\).*/\1/p' "$work/ports")
[ -n "$port" ] || { echo "the test server did not start"; exit 1; }
base="https://127.0.0.1:$port"

fail() { echo "FAIL: $*"; exit 1; }
expect() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1
  expected: $2
  got:      $3"
}

# A week of two levels: one playable (Introduction), one whose link is gone.
cp "$here/../../assets/levels/Introduction.txt" "$work/root/wintro"
printf '{"timeBetweenAds":3.5,"adCoinReward":5,"data":[{"filename":"wintro","levelname":"Week Intro","link":"%s/files/wintro"},{"filename":"../x","levelname":"Bad","link":"%s/files/wintro"},{"filename":"wgone","levelname":"Gone","link":"%s/status/404"}]}' \
  "$base" "$base" "$base" >"$work/root/feed"

out=$("$game" weekly update --data-dir "$work/data" --feed "$base/files/feed" --ca-file "$work/cert.pem" 2>"$work/err1")
expect "update status" 0 $?
expect "update" '{"feed":"ok","stored":{"CoinReward":5,"AdInterval":3.5},"downloaded":["wintro"],"refused":[{"filename":"../x","why":"holds a path separator"}],"failed":["wgone"]}' "$out"

out=$("$game" weekly list --data-dir "$work/data")
expect "list" '{"pack":"Weekly","levels":[{"key":"wintro","name":"Week Intro","downloaded":true},{"key":"wgone","name":"Gone","downloaded":false}]}' "$out"

# The downloaded level plays by its key and its score is stored under that key.
out=$("$game" --headless --level wintro --moves RUULUURUULL --data-dir "$work/data" 2>&1)
case "$out" in *'"completed":true'*) ;; *) fail "the weekly level did not play to completion: $out" ;; esac
"$game" save dump --data-dir "$work/data" | grep -q '"wintro": "{..levelIndex..:0' || fail "no score stored for wintro"
"$game" save dump --data-dir "$work/data" | grep -q '"AdInterval": "3.5"' || fail "AdInterval not stored"

# The feed is gone now: the earlier document keeps its values and levels; only the missing level is tried.
: >"$work/requests.log"
out=$("$game" weekly update --data-dir "$work/data" --feed "$base/status/500" --ca-file "$work/cert.pem" 2>"$work/err2")
expect "update without the feed: status" 1 $?
expect "update without the feed" '{"feed":"failed","stored":{"CoinReward":5,"AdInterval":3.5},"downloaded":[],"refused":[{"filename":"../x","why":"holds a path separator"}],"failed":["wgone"]}' "$out"
expect "requests without the feed" "/status/500
/status/404" "$(cat "$work/requests.log")"

# Without --ca-file the self-signed server is not trusted: the feed fails and nothing changes.
out=$("$game" weekly update --data-dir "$work/data" --feed "$base/files/feed" 2>"$work/err3")
expect "untrusted server: status" 1 $?
case "$out" in '{"feed":"failed",'*) ;; *) fail "an untrusted server was accepted: $out" ;; esac
grep -q "certificate" "$work/err3" || fail "no word of the certificate: $(cat "$work/err3")"

# Usage errors: status 2 and one line.
for args in "weekly" "weekly frobnicate" "weekly update --feed http://127.0.0.1:$port/files/feed" \
            "weekly update --ca-file $work/none.pem" "weekly list --feed $base/files/feed" "weekly update --data-dir"; do
  # shellcheck disable=SC2086
  "$game" $args >/dev/null 2>"$work/usage"
  status=$?
  [ $status -eq 2 ] || fail "'$args' exited $status, not 2"
done
echo "weekly command line: all checks passed"
