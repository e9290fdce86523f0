# A stand-in for the account and synchronisation service, on 127.0.0.1
# only, for the cloud tests. Prints its port on the first line of standard
# output.
#
# Control paths (not part of the service):
#   POST /_script   body: a JSON list of answers {status, body, headers}
#                   given, in order, to the next requests instead of the
#                   service's own answers
#   GET  /_seen     the requests received so far: method, path, headers, body
import http.server, json, sys, threading, urllib.parse

lock = threading.Lock()
script = []
seen = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        global script
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        path = urllib.parse.urlsplit(self.path).path
        if path == "/_script":
            with lock:
                script.extend(json.loads(body))
            return self.answer(200, b"{}")
        if path == "/_seen":
            with lock:
                return self.answer(200, json.dumps(seen))
        with lock:
            seen.append({"method": self.command, "path": self.path,
                         "headers": [[k, v] for k, v in self.headers.items()],
                         "body": body.decode("latin-1")})
            scripted = script.pop(0) if script else None
        if scripted is not None:
            return self.answer(scripted.get("status", 200), scripted.get("body", ""),
                               [tuple(h) for h in scripted.get("headers", [])])
        return self.answer(404, json.dumps({"error": "not_found"}))

    do_GET = do_PUT = do_POST = do_DELETE = handle_any


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
