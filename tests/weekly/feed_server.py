#!/usr/bin/env python3
"""A loopback file host for the weekly feed tests: good and hostile answers over HTTPS.

Listens on 127.0.0.1 on three free ports: HTTPS with the trusted certificate, HTTPS with an untrusted
one, and plain HTTP. Prints {"https": port, "bad": port, "http": port} on one line, then serves until
its standard input closes (so it never outlives the test that started it).

  /files/NAME                 the file NAME of --root (404 when absent)
  /status/CODE                that status with a short body
  /redirect?to=URL            302 to URL
  /loop/N                     302 to /loop/N+1, for ever
  /drip                       a long body, one byte every 0.2 s, never finished
  /big?bytes=N[&length=no]    a valid feed padded to N bytes (without a length header: length=no)
  /cut/NAME                   NAME's full length announced, half of it sent, connection closed
  /slow/NAME?seconds=S        NAME after S seconds
Every request path is appended to --log, one a line.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse


def make_handler(root, log_path, lock):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def send_body(self, code, body, length=True, content_type="application/octet-stream"):
            self.send_response(code)
            self.send_header("Content-Type", content_type)
            if length:
                self.send_header("Content-Length", str(len(body)))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            self.wfile.write(body)

        def redirect(self, to):
            self.send_response(302)
            self.send_header("Location", to)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def file(self, name):
            path = os.path.join(root, os.path.basename(name))
            if not name or not os.path.isfile(path):
                return None
            with open(path, "rb") as f:
                return f.read()

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            with lock:
                with open(log_path, "a") as log:
                    log.write(url.path + "\n")
            parts = url.path.strip("/").split("/", 1)
            head, rest = parts[0], parts[1] if len(parts) > 1 else ""
            if head == "files":
                body = self.file(urllib.parse.unquote(rest))
                if body is None:
                    self.send_body(404, b"not here")
                else:
                    self.send_body(200, body)
            elif head == "status":
                self.send_body(int(rest), b"status " + rest.encode())
            elif head == "redirect":
                self.redirect(query["to"][0])
            elif head == "loop":
                self.redirect("/loop/%d" % (int(rest or "0") + 1))
            elif head == "drip":
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                try:
                    while True:
                        self.wfile.write(b" ")
                        self.wfile.flush()
                        time.sleep(0.2)
                except OSError:
                    self.close_connection = True
            elif head == "big":
                size = int(query["bytes"][0])
                feed = b'{"timeBetweenAds":1.0,"adCoinReward":1,"data":[]'
                body = feed + b" " * max(0, size - len(feed) - 1) + b"}"
                self.send_body(200, body, length=query.get("length", ["yes"])[0] != "no")
            elif head == "cut":
                body = self.file(urllib.parse.unquote(rest)) or b"{}" * 100
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif head == "slow":
                time.sleep(float(query.get("seconds", ["5"])[0]))
                body = self.file(urllib.parse.unquote(rest))
                self.send_body(200 if body is not None else 404, body or b"not here")
            else:
                self.send_body(404, b"no such route")

    return Handler


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped clients are what the tests provoke


def serve(handler, cert=None, key=None):
    server = Server(("127.0.0.1", 0), handler)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        # The handshake runs in the request's own thread, so one refused client holds up no other.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--bad-cert", required=True)
    p.add_argument("--bad-key", required=True)
    p.add_argument("--log", required=True)
    a = p.parse_args()
    handler = make_handler(a.root, a.log, threading.Lock())
    good = serve(handler, a.cert, a.key)
    bad = serve(handler, a.bad_cert, a.bad_key)
    plain = serve(handler)
    print(json.dumps({"https": good.server_address[1], "bad": bad.server_address[1],
                      "http": plain.server_address[1]}), flush=True)
    sys.stdin.read()  # until the test closes our input or ends


if __name__ == "__main__":
    main()
