#!/usr/bin/python3
"""The peers of the script function tests, all on 127.0.0.1.

Usage: web_peers.py FOLDER             start the servers, write FOLDER/ready.json, run until killed
       web_peers.py --describe FOLDER  print the mails received so far and forget them

Servers: plain HTTP, HTTPS with a certificate from a test CA (FOLDER/ca.pem), a second HTTPS
server whose certificate a CA nobody trusts signed, and an SMTP server that requires STARTTLS
and AUTH (user "mailer", password "s3cret pass") and keeps every mail in FOLDER/mail.
ready.json: {"http": port, "https": port, "untrusted": port, "smtp": port, "ca": path}.

A mail is described in lines: the envelope ("from=... to=... user=... tls=..."), the From and To
headers, "subject=...", "body=..." (the text part, line breaks as "|"), then for each attachment
"attachment=NAME SIZE START" (START: its first 20 bytes as text, line breaks as \\r and \\n).

HTTP paths: /text (UTF-8 text), /cp1251 (text in windows-1251), /echo?QUERY (the raw query and
its decoded "q" field), /headers (user agent and accepted charset), /redirect (to /text),
/missing (404), /truncated (announces more than it sends),
/set-cookie and /cookie, POST /form (the decoded fields).
"""
import email
import email.policy
import http.server
import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import urllib.parse
import logging

USER = "mailer"
PASSWORD = "s3cret pass"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_certificates(folder):
    p = lambda name: os.path.join(folder, name)
    with open(p("server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
    for ca in ("ca", "other-ca"):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=Quorix test " + ca, "-keyout", p(ca + "-key.pem"), "-out", p(ca + ".pem"))
    for server, ca in (("server", "ca"), ("untrusted", "other-ca")):
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                "-keyout", p(server + "-key.pem"), "-out", p(server + ".csr"))
        openssl("x509", "-req", "-in", p(server + ".csr"), "-CA", p(ca + ".pem"), "-CAkey",
                p(ca + "-key.pem"), "-CAcreateserial", "-days", "2", "-extfile", p("server.ext"),
                "-out", p(server + ".pem"))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="text/plain; charset=utf-8", headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/text":
            self.answer(200, "Hello, web: Привет")
        elif path == "/cp1251":
            self.answer(200, "Текст".encode("cp1251"), "text/plain; charset=windows-1251")
        elif path == "/echo":
            fields = urllib.parse.parse_qs(query, encoding="cp1252")
            self.answer(200, query + " -> " + "|".join(fields.get("q", [])))
        elif path == "/headers":
            self.answer(200, "UA=%s AC=%s" % (self.headers.get("User-Agent"),
                                              self.headers.get("Accept-Charset")))
        elif path == "/redirect":
            self.answer(302, "", headers=[("Location", "/text")])
        elif path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"only the beginning")
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        elif path == "/set-cookie":
            self.answer(200, "set", headers=[("Set-Cookie", "qx=42; Path=/")])
        elif path == "/cookie":
            self.answer(200, "cookie=%s" % self.headers.get("Cookie"))
        else:
            self.answer(404, "no such page")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("ascii")
        if self.path != "/form":
            self.answer(404, "no such page")
            return
        fields = urllib.parse.parse_qsl(body, keep_blank_values=True, encoding="utf-8")
        self.answer(200, "|".join("%s=%s" % f for f in fields) + " (" +
                    self.headers.get("Content-Type", "") + ")")


def serve_http(context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls_context(folder, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, name + ".pem"),
                            os.path.join(folder, name + "-key.pem"))
    return context


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve_smtp(folder):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    mail_folder = os.path.join(folder, "mail")
    os.makedirs(mail_folder, exist_ok=True)
    counter = [0]

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login == USER.encode() and auth_data.password == PASSWORD.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    class Keeper:
        async def handle_DATA(self, server, session, envelope):
            counter[0] += 1
            record = {
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "user": session.auth_data.login.decode()
                if hasattr(session.auth_data, "login") else None,
                "tls": session.ssl is not None,
            }
            base = os.path.join(mail_folder, "%04d" % counter[0])
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content)
            with open(base + ".json", "w") as f:
                json.dump(record, f)
            return "250 OK"

    controller = Controller(Keeper(), hostname="127.0.0.1", port=free_port(),
                            tls_context=tls_context(folder, "server"), require_starttls=True,
                            auth_required=True, auth_require_tls=True, authenticator=authenticate)
    controller.start()
    return controller


def describe(folder):
    mail_folder = os.path.join(folder, "mail")
    names = sorted(n for n in os.listdir(mail_folder) if n.endswith(".eml")) \
        if os.path.isdir(mail_folder) else []
    for name in names:
        base = os.path.join(mail_folder, name[:-4])
        with open(base + ".json") as f:
            record = json.load(f)
        with open(base + ".eml", "rb") as f:
            message = email.message_from_binary_file(f, policy=email.policy.default)
        print("from=%s to=%s user=%s tls=%s" % (record["from"], ",".join(record["to"]),
                                                record["user"], record["tls"]))
        print("header from=%s to=%s" % (message["From"], message["To"]))
        print("subject=%s" % message["Subject"])
        body = message.get_body(preferencelist=("plain",))
        text = body.get_content() if body else ""
        print("body=%s" % text.replace("\r\n", "\n").replace("\n", "|"))
        for part in message.iter_attachments():
            data = part.get_payload(decode=True) or b""
            start = data[:20].decode("utf-8", "replace").replace("\r", "\\r").replace("\n", "\\n")
            print("attachment=%s %d %s" % (part.get_filename(), len(data), start))
        os.remove(base + ".eml")
        os.remove(base + ".json")


def main():
    if sys.argv[1] == "--describe":
        describe(sys.argv[2])
        return
    folder = sys.argv[1]
    # aiosmtpd logs a warning about its own use of a deprecated session field.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    make_certificates(folder)
    ports = {
        "http": serve_http(),
        "https": serve_http(tls_context(folder, "server")),
        "untrusted": serve_http(tls_context(folder, "untrusted")),
    }
    controller = serve_smtp(folder)
    ports["smtp"] = controller.port
    ports["ca"] = os.path.join(folder, "ca.pem")
    with open(os.path.join(folder, "ready.tmp"), "w") as f:
        json.dump(ports, f)
    os.rename(os.path.join(folder, "ready.tmp"), os.path.join(folder, "ready.json"))
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *a: stop.set())
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
