"""A real SMTP server for the tests: aiosmtpd on 127.0.0.1, AUTH LOGIN accepted without TLS.

Usage: smtp_peer.py FOLDER USER PASSWORD
Writes FOLDER/port when it listens, and for every message N (from 1) FOLDER/N.eml with the bytes
of the DATA section as received and FOLDER/N.meta with "from", "rcpt" and "login" lines.
"""
import asyncio
import os
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult

warnings.simplefilter("ignore")

folder, user, password = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()


def write_atomic(path, data):
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.rename(path + ".tmp", path)


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(folder, str(self.count))
        write_atomic(base + ".eml", envelope.original_content)
        login = getattr(session, "peer_login", b"").decode("latin-1")
        lines = ["from " + (envelope.mail_from or "")]
        lines += ["rcpt " + r for r in envelope.rcpt_tos]
        lines.append("login " + login)
        write_atomic(base + ".meta", ("\n".join(lines) + "\n").encode("latin-1", "replace"))
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = mechanism == "LOGIN" and auth_data.login == user and auth_data.password == password
    if ok:
        session.peer_login = auth_data.login
    return AuthResult(success=ok, handled=False)


async def main():
    loop = asyncio.get_running_loop()
    handler = Handler()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="peer.test", authenticator=authenticator,
                     auth_require_tls=False, auth_required=True, decode_data=False),
        "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    write_atomic(os.path.join(folder, "port"), str(port).encode())
    await server.serve_forever()


asyncio.run(main())
