#!/usr/bin/env python3
"""Counts the connections a program makes to a loopback proxy.

usage: connection_watch.py PORTFILE DONEFILE
Listens on 127.0.0.1 (any free port, written to PORTFILE), accepts and closes every connection, and once
DONEFILE exists takes what is still queued and prints "connections N".
"""
import os
import select
import socket
import sys

port_file, done_file = sys.argv[1], sys.argv[2]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(64)
server.setblocking(False)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(port_file + ".tmp", port_file)

count = 0
while True:
    finishing = os.path.exists(done_file)
    ready, _, _ = select.select([server], [], [], 0 if finishing else 0.1)
    if ready:
        try:
            conn, _ = server.accept()
            count += 1
            conn.close()
            continue
        except BlockingIOError:
            pass
    if finishing and not ready:
        break
print("connections", count)
