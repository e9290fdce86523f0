# A small HTTP server for the network tests, on 127.0.0.1 only. Prints its
# port on the first line of standard output. With --tls CERT KEY it speaks
# HTTPS with that (throwaway) certificate.
import http.server, json, ssl, sys, threading, time, urllib.parse

requests_seen = 0
lock = threading.Lock()

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        global requests_seen
        path = urllib.parse.urlsplit(self.path)
        parts = path.path.strip("/").split("/")
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        if parts[0] != "count":
            with lock:
                requests_seen += 1
        if parts[0] == "count":
            self.answer(200, str(requests_seen).encode())
        elif parts[0] == "bytes":
            self.answer(200, b"x" * int(parts[1]))
        elif parts[0] == "status":
            self.answer(int(parts[1]), b"status " + parts[1].encode())
        elif parts[0] == "redirect":
            target = urllib.parse.parse_qs(path.query)["to"][0]
            self.answer(302, b"", [("Location", target)])
        elif parts[0] == "headers":
            self.answer(200, b"h", [("X-Plain", "fine"), ("X-Empty", ""), ("X-Latin", "caf\xe9"),
                                    ("X-Tab", "a\tb")])
        elif parts[0] == "echo":
            reply = {"method": self.command, "headers": [[k, v] for k, v in self.headers.items()],
                     "body": body.decode("latin-1")}
            self.answer(200, json.dumps(reply).encode())
        elif parts[0] == "slow":
            # Content of the given size sent in pieces of 1000 bytes, 50 ms apart.
            size = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            sent = 0
            try:
                while sent < size:
                    piece = min(1000, size - sent)
                    self.wfile.write(b"s" * piece)
                    self.wfile.flush()
                    sent += piece
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif parts[0] == "stall":
            time.sleep(float(parts[1]))
            self.answer(200, b"late")
        elif parts[0] == "stallbody":
            # The head and a first piece, then nothing for the given time.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"b" * 10)
            self.wfile.flush()
            time.sleep(float(parts[1]))
        elif parts[0] == "trickle":
            # The head, then a byte every 100 ms for the given time.
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                for _ in range(int(float(parts[1]) * 10)):
                    self.wfile.write(b"t")
                    self.wfile.flush()
                    time.sleep(0.1)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif parts[0] == "file":
            with open(urllib.parse.unquote(path.query), "rb") as f:
                self.answer(200, f.read())
        else:  # "close" and anything unknown: hang up without an answer
            self.close_connection = True

    do_GET = do_PUT = do_POST = do_DELETE = handle_any

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) == 4 and sys.argv[1] == "--tls":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
