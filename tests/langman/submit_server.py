#!/usr/bin/env python3
"""Local stand-in for the language submission endpoint, for the manager's tests.

    submit_server.py --dir DIR [--lifetime SECONDS] [--requests N]

Listens on 127.0.0.1 on a free port and writes the port to DIR/server.port. The first path
segment picks the answer to a POST of .../en/submitlang.php: "ok" (or none) answers "OK",
"ok-newline" "OK" and a line break, "error" a 500 error page, "drop" closes the connection
without an answer. The last request's body and headers are kept in DIR/state/ (written before
the answer). Ends by itself after the lifetime or the number of requests.
"""
import argparse
import os
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ENDPOINT = "/en/submitlang.php"
state_dir = ""
served = 0
limit = 0
lock = threading.Lock()


def write_state(name, data):
    tmp = os.path.join(state_dir, name + ".tmp")
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, os.path.join(state_dir, name))


def count_request():
    global served
    with lock:
        served += 1
        if served >= limit:
            threading.Timer(0.5, lambda: os._exit(0)).start()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        count_request()
        self.answer(404, b"unknown")

    def do_POST(self):
        count_request()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if 0 <= length <= 16 << 20 else b""
        headers = "".join(f"{k}: {v}\n" for k, v in self.headers.items())
        write_state("post-headers.txt", headers.encode("utf-8"))
        write_state("post-path.txt", self.path.encode("utf-8"))
        write_state("post-body.bin", body)
        mode = self.path[:-len(ENDPOINT)].strip("/") if self.path.endswith(ENDPOINT) else None
        if mode in ("", "ok"):
            self.answer(200, b"OK")
        elif mode == "ok-newline":
            self.answer(200, b"OK\r\n")
        elif mode == "error":
            self.answer(500, b"<html><body>Internal error</body></html>", "text/html")
        elif mode == "drop":
            self.close_connection = True
        else:
            self.answer(404, b"unknown")


def main():
    global state_dir, limit
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--requests", type=int, default=200)
    args = parser.parse_args()
    limit = args.requests
    state_dir = os.path.join(args.dir, "state")
    os.makedirs(state_dir, exist_ok=True)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    port_file = os.path.join(args.dir, "server.port")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
