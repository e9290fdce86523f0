# Serves the files of one folder on 127.0.0.1 for the announcement tests,
# read afresh for every request so that a test may change them between
# fetches. Prints its port on the first line of standard output, and counts
# the requests it answered at /count. "slow/{name}" sends the file in pieces
# of 10 bytes, 100 ms apart.
import http.server, os, sys, threading, time

folder = sys.argv[1]
requests_seen = 0
lock = threading.Lock()

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        global requests_seen
        # Exactly one "/" before the name: an address with a doubled "/"
        # asks for no file, so a client that drops a base address's
        # trailing "/" shows it.
        # (The request line's own target: the server library folds a
        # leading "//" of the path into one.)
        target = self.requestline.split(" ")[1]
        name = target[1:] if target.startswith("/") else target
        if name == "count":
            self.answer(200, str(requests_seen).encode())
            return
        with lock:
            requests_seen += 1
        slow = name.startswith("slow/")
        if slow:
            name = name[len("slow/"):]
        path = os.path.join(folder, name)
        if "/" in name or not os.path.isfile(path):
            self.answer(404, b"no such file")
            return
        with open(path, "rb") as f:
            body = f.read()
        if not slow:
            self.answer(200, body)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for at in range(0, len(body), 10):
                self.wfile.write(body[at:at + 10])
                self.wfile.flush()
                time.sleep(0.1)
        except (BrokenPipeError, ConnectionResetError):
            pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
