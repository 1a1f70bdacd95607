#!/usr/bin/env python3
"""Local stand-in for the photo frame service, for the frame download tests.

Listens on 127.0.0.1 on a free port and writes the port to <dir>/server.port. Each request to
/photoframes/pickedframes.php is answered as <dir>/answer.txt says, one line "MODE [SECONDS]":

  archive SECONDS   <dir>/archive.bin with Last-Modified SECONDS (Unix time); 304 when the
                    request's If-Modified-Since is not older
  archive none      the same bytes without Last-Modified, never 304
  404               not found
  drop              the connection is closed without an answer

Every request is counted in <dir>/state/requests.txt and its If-Modified-Since header (empty
when none) kept in <dir>/state/since.txt, both written before the answer. Ends by itself after
--lifetime seconds or --max-requests requests.
"""
import argparse
import email.utils
import os
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

state_dir = ""
base_dir = ""
lock = threading.Lock()
requests = 0
max_requests = 0


def write_state(name, text):
    path = os.path.join(state_dir, name)
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def read(name, mode="r"):
    try:
        with open(os.path.join(base_dir, name), mode) as f:
            return f.read()
    except OSError:
        return b"" if "b" in mode else ""


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        global requests
        with lock:
            requests += 1
            count = requests
        since = self.headers.get("If-Modified-Since", "")
        write_state("since.txt", since)
        write_state("requests.txt", str(count))
        if count >= max_requests:
            threading.Timer(1, lambda: os._exit(0)).start()
        if self.path != "/photoframes/pickedframes.php":
            self.answer(404, b"unknown")
            return
        words = (read("answer.txt").split() or ["404"])
        mode = words[0]
        if mode == "drop":
            self.close_connection = True
            return
        if mode != "archive":
            self.answer(404, b"<html>not here</html>", [("Content-Type", "text/html")])
            return
        headers = [("Content-Type", "application/zip")]
        stamp = words[1] if len(words) > 1 else "none"
        if stamp != "none":
            modified = int(stamp)
            if since:
                try:
                    asked = email.utils.parsedate_to_datetime(since).timestamp()
                    if asked >= modified:
                        self.answer(304)
                        return
                except (TypeError, ValueError):
                    pass
            headers.append(("Last-Modified", email.utils.formatdate(modified, usegmt=True)))
        self.answer(200, read("archive.bin", "rb"), headers)


def main():
    global state_dir, base_dir, max_requests
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=float, default=900)
    parser.add_argument("--max-requests", type=int, default=500)
    args = parser.parse_args()
    base_dir = args.dir
    max_requests = args.max_requests
    state_dir = os.path.join(args.dir, "state")
    os.makedirs(state_dir, exist_ok=True)
    write_state("requests.txt", "0")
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
