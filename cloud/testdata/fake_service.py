# A stand-in for the account and synchronisation service, on 127.0.0.1
# only, for the cloud tests. Prints its port on the first line of standard
# output.
#
# Control paths (not part of the service):
#   POST /_script   body: a JSON list of answers {status, body, headers}
#                   given, in order, to the next requests instead of the
#                   service's own answers; an answer with a "path" is kept
#                   for the next request whose path begins with it, one
#                   with a "method" for the next of that method. Ways
#                   to misbehave, each a member of an answer:
#                     "repeat": true   the answer stays for every later match
#                     "endless": P     a page of batches after any cursor:
#                                      one batch of payload P, the cursor one
#                                      on, and more to come until the cursor
#                                      reaches "pages", when given; with
#                                      "files": N the batch names N files
#                                      of its own, never named by another
#                     "cut": true      the head promises more body than is
#                                      sent, then the connection closes
#                     "drop": true     the service does what was asked, then
#                                      closes without answering
#   DELETE /_script the answers not given yet are dropped
#   GET  /_seen     the requests received so far: method, path, headers, body
#
# Without a script it keeps projects in memory as the service does: their
# names, chunks, chunk lists and batches, answering pages of at most
# PAGE batches.
import http.server, json, sys, threading, urllib.parse

lock = threading.Lock()
script = []
seen = []
projects = {}
PAGE = 2


def refusal(status, code, **members):
    members["error"] = code
    return status, json.dumps(members)


def serve(method, parts, query, body):
    if parts == ["projects"] and method == "GET":
        return 200, json.dumps({"projects": [{"id": i, "name": p["name"], "cursor": len(p["batches"])}
                                             for i, p in projects.items()]})
    if len(parts) < 2 or parts[0] != "projects":
        return refusal(404, "not_found")
    pid = urllib.parse.unquote(parts[1])
    if len(parts) == 2 and method == "PUT":
        project = projects.setdefault(pid, {"name": "", "chunks": {}, "files": {}, "batches": []})
        project["name"] = json.loads(body)["name"]
        return 200, "{}"
    project = projects.get(pid)
    if project is None:
        return refusal(404, "no_such_project")
    rest = parts[2:]
    if rest == ["chunks", "missing"] and method == "POST":
        asked = json.loads(body)["chunks"]
        return 200, json.dumps({"missing": [h for h in asked if h not in project["chunks"]]})
    if len(rest) == 2 and rest[0] == "chunks":
        if method == "PUT":
            project["chunks"][rest[1]] = body
            return 200, json.dumps({"stored": True})
        if rest[1] in project["chunks"]:
            return 200, project["chunks"][rest[1]]
        return refusal(404, "no_such_chunk")
    if len(rest) == 2 and rest[0] == "files":
        if method == "PUT":
            project["files"][rest[1]] = json.loads(body)
            return 200, "{}"
        if rest[1] in project["files"]:
            listed = dict(project["files"][rest[1]])
            listed["file"] = rest[1]
            return 200, json.dumps(listed)
        return refusal(404, "no_such_file")
    if rest == ["batches"] and method == "POST":
        batch = json.loads(body)
        lacking = [f for f in batch["files"] if f not in project["files"]]
        if lacking:
            return refusal(409, "missing_files", files=lacking)
        for index, known in enumerate(project["batches"]):
            if known["batch"] == batch["batch"]:
                return 200, json.dumps({"cursor": index + 1})
        project["batches"].append(batch)
        return 200, json.dumps({"cursor": len(project["batches"])})
    if rest == ["batches"] and method == "GET":
        after = int(query["after"][0])
        page = project["batches"][after:after + PAGE]
        cursor = after + len(page)
        return 200, json.dumps({"batches": [{"files": b["files"], "payload": b["payload"]} for b in page],
                                "cursor": cursor, "more": cursor < len(project["batches"])})
    return refusal(404, "not_found")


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
                if self.command == "DELETE":
                    script.clear()
                else:
                    script.extend(json.loads(body))
            return self.answer(200, b"{}")
        if path == "/_seen":
            with lock:
                return self.answer(200, json.dumps(seen))
        with lock:
            seen.append({"method": self.command, "path": self.path,
                         "headers": [[k, v] for k, v in self.headers.items()],
                         "body": body.decode("latin-1")})
            scripted = None
            for index, entry in enumerate(script):
                if ("path" not in entry or self.path.startswith(entry["path"])) and \
                        entry.get("method", self.command) == self.command:
                    scripted = entry if entry.get("repeat") else script.pop(index)
                    break
            if scripted is not None and scripted.get("pass"):
                scripted = None
        url = urllib.parse.urlsplit(self.path)
        if scripted is not None and "endless" in scripted:
            after = int(urllib.parse.parse_qs(url.query)["after"][0])
            batch = {"payload": scripted["endless"]}
            if "files" in scripted:
                batch["files"] = ["%032x%032x" % (after, i) for i in range(scripted["files"])]
            page = {"batches": [batch], "cursor": after + 1,
                    "more": after + 1 < scripted.get("pages", after + 2)}
            return self.answer(200, json.dumps(page))
        if scripted is not None and scripted.get("cut"):
            reply = scripted.get("body", "").encode()
            self.send_response(scripted.get("status", 200))
            self.send_header("Content-Length", str(len(reply) + 100))
            self.end_headers()
            self.wfile.write(reply)
            self.wfile.flush()
            self.close_connection = True
            return
        if scripted is not None and not scripted.get("drop"):
            return self.answer(scripted.get("status", 200), scripted.get("body", ""),
                               [tuple(h) for h in scripted.get("headers", [])])
        with lock:
            status, reply = serve(self.command, url.path.strip("/").split("/"), urllib.parse.parse_qs(url.query), body)
        if scripted is not None:
            self.close_connection = True
            return
        return self.answer(status, reply)

    do_GET = do_PUT = do_POST = do_DELETE = handle_any


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
