#!/bin/sh
# Makes two throw-away self-signed certificates in $1: cert.pem/key.pem for 127.0.0.1 and localhost (the
# tests trust it), and bad-cert.pem/bad-key.pem, which nothing trusts.
set -e
cd "$1"
for name in "" bad-; do
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=localhost" -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
    -keyout "${name}key.pem" -out "${name}cert.pem" 2>/dev/null
done
