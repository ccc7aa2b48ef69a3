"""A web server on 127.0.0.1 for the enclosure check, with servers of every kind behind its paths.

Prints the ports it listens on as its first line, "PORT TLSPORT", then serves until it is
terminated. TLSPORT serves the same over TLS with a self-signed certificate made into FOLDER,
which no client trusts. Each request is logged to stderr as "METHOD PATH RANGE".

    enclosure_server.py FOLDER

    /episode.mp3     HEAD and GET with length, type and Accept-Ranges; ranges answered (206)
    /plain.mp3       no Accept-Ranges, a type with parameters; GET ignores the range (whole body)
    /old.mp3         302 to /moved/old.mp3, which is 301 to /episode.mp3
    /no-head.m4a     HEAD refused (405); GET answers the range with 206 and Content-Range
    /huge.mp4        HEAD not implemented (501); GET ignores the range and sends 5 GB
    anything else    404
"""

import ssl
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HUGE = 5_000_000_000
CHUNK = b"\0" * 65536


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, headers, body=b"", length=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        if self.command == "GET":
            self.wfile.write(body)

    def serve(self):
        path = self.path
        ranged = self.headers.get("Range") == "bytes=0-0"
        sys.stderr.write(f"{self.command} {path} {self.headers.get('Range')}\n")
        sys.stderr.flush()
        if path == "/episode.mp3":
            if ranged and self.command == "GET":
                self.answer(206, [("Content-Type", "audio/mpeg"), ("Accept-Ranges", "bytes"),
                                  ("Content-Range", "bytes 0-0/12345")], b"I")
            else:
                self.answer(200, [("Content-Type", "audio/mpeg"), ("Accept-Ranges", "bytes")], b"I" * 12345)
        elif path == "/plain.mp3":
            self.answer(200, [("Content-Type", "Audio/MPEG; charset=binary")], b"P" * 2048)
        elif path == "/old.mp3":
            self.answer(302, [("Location", "/moved/old.mp3")])
        elif path == "/moved/old.mp3":
            self.answer(301, [("Location", f"http://127.0.0.1:{self.server.server_port}/episode.mp3")])
        elif path == "/no-head.m4a":
            if self.command == "HEAD":
                self.answer(405, [("Allow", "GET")])
            elif ranged:
                self.answer(206, [("Content-Type", "audio/mp4"), ("Content-Range", "bytes 0-0/98765")], b"M")
            else:
                self.answer(200, [("Content-Type", "audio/mp4")], b"M" * 98765)
        elif path == "/huge.mp4":
            if self.command == "HEAD":
                self.answer(501, [])
                return
            self.answer(200, [("Content-Type", "video/mp4")], length=HUGE)
            try:
                for _ in range(HUGE // len(CHUNK)):
                    self.wfile.write(CHUNK)
            except OSError:
                self.close_connection = True
        else:
            self.answer(404, [("Content-Type", "text/html")], b"<p>not here</p>")

    do_HEAD = serve
    do_GET = serve


def tls_server(folder):
    cert, key = folder + "/cert.pem", folder + "/key.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"],
                   check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    tls = tls_server(sys.argv[1])
    threading.Thread(target=tls.serve_forever, daemon=True).start()
    print(server.server_port, tls.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
