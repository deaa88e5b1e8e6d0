#!/usr/bin/python3
"""A fake SMS gateway for the tests: HTTPS on 127.0.0.1, one request at a time.

Usage: fake_gateway.py CERT KEY FOLDER
Binds a free port and writes it to FOLDER/port. Every request is appended to
FOLDER/requests.jsonl (method, path, headers, body in base64) before it is answered.
Answers come in order from FOLDER/answers.json, a list of objects
{"status": 200, "body": "...", "headers": {"Name": "value"}}; the first is taken and the
rest written back. With no answer queued, the reply is 500 "no answer queued".
"""
import base64
import http.server
import json
import os
import ssl
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        folder = self.server.folder
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        record = {
            "method": self.command,
            "path": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "body": base64.b64encode(body).decode("ascii"),
        }
        with open(os.path.join(folder, "requests.jsonl"), "a", encoding="utf-8") as log:
            log.write(json.dumps(record, ensure_ascii=False) + "\n")
        answers_file = os.path.join(folder, "answers.json")
        answer = {"status": 500, "body": "no answer queued"}
        try:
            with open(answers_file, encoding="utf-8") as f:
                queue = json.load(f)
            if queue:
                answer = queue.pop(0)
                with open(answers_file, "w", encoding="utf-8") as f:
                    json.dump(queue, f)
        except FileNotFoundError:
            pass
        data = answer.get("body", "").encode("utf-8")
        self.send_response(answer.get("status", 200))
        for name, value in answer.get("headers", {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    cert, key, folder = sys.argv[1:4]
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.folder = folder
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = os.path.join(folder, "port")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
