#!/usr/bin/env bash
# Sets up, builds and serves the browser build (only the page's own files, from build/web/site):
#   bash scripts/web.sh                 # this computer only: http://127.0.0.1:8080/
#   HOST=0.0.0.0 bash scripts/web.sh    # also phones on the same network, over https (see the README)
#   PORT=9000 bash scripts/web.sh
# A phone's browser keeps a page offline, installs it and holds the screen awake only
# on a secure page: this computer's own address is one over plain http, any other
# address needs https. For that the script makes, once, a small certificate authority
# of this computer (build/web/cert/burl-local-ca.crt, for the phone to trust) and a
# server certificate signed by it for this computer's names and addresses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh
HOST="${HOST:-127.0.0.1}"
PORT="${PORT:-8080}"
site=build/web/site
case "$HOST" in
  127.0.0.1|localhost|::1)
    exec node scripts/web-serve.mjs "$site" "$HOST" "$PORT" ;;
esac

cert=build/web/cert
mkdir -p "$cert"
if [ ! -f "$cert/burl-local-ca.key" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 825 -sha256 -subj "/CN=Burl local CA ($(hostname))" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$cert/burl-local-ca.key" -out "$cert/burl-local-ca.crt" 2>/dev/null
fi
# The names a phone may use for this computer: its host name, host.local, and every address.
names="DNS:localhost,DNS:$(hostname),DNS:$(hostname).local,IP:127.0.0.1"
for ip in $(hostname -I 2>/dev/null || true); do names="$names,IP:$ip"; done
if [ ! -f "$cert/server.crt" ] || [ "$(cat "$cert/server.names" 2>/dev/null)" != "$names" ]; then
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$(hostname)" -keyout "$cert/server.key" -out "$cert/server.csr" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names" > "$cert/server.ext"
  # 825 days at most: phones refuse server certificates that live longer.
  openssl x509 -req -in "$cert/server.csr" -CA "$cert/burl-local-ca.crt" -CAkey "$cert/burl-local-ca.key" \
    -CAcreateserial -days 825 -sha256 -extfile "$cert/server.ext" -out "$cert/server.crt" 2>/dev/null
  echo "$names" > "$cert/server.names"
fi
for ip in $(hostname -I 2>/dev/null || true); do
  case "$ip" in *:*) echo "On a phone: https://[$ip]:$PORT/" ;; *) echo "On a phone: https://$ip:$PORT/" ;; esac
done
echo "Trust this computer's certificate once on the phone: https://<address>:$PORT/burl-local-ca.crt (see the README)"
exec node scripts/web-serve.mjs "$site" "$HOST" "$PORT" --cert "$cert/server.crt" --key "$cert/server.key" \
  --ca "$cert/burl-local-ca.crt"
