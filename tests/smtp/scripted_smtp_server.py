"""A scripted SMTP server for faults a real server will not produce.

Usage: scripted_smtp_server.py SCENARIO.json FOLDER
The scenario holds "replies": the text sent for each step ("greeting", "EHLO", "AUTH",
"AUTH_USER", "AUTH_PASS", "MAIL", "RCPT", "DATA", "BODY", "QUIT"), "rcpt": replies by recipient
address, and optional "mode": "refuse" (nothing listens on the port) or "full" (a listener whose
queue is full, so a connect is never answered). A reply of "<close>" closes the connection,
"<silent>" stops answering. Every line received is appended to FOLDER/transcript (with
"CONNECT" and "CLOSED" when the client comes and goes); the port goes to FOLDER/port. "host"
chooses the loopback address to listen on.
"""
import json
import os
import socket
import sys
import time

scenario = json.load(open(sys.argv[1]))
folder = sys.argv[2]
replies = {
    "greeting": "220 scripted ready\r\n",
    "EHLO": "250-scripted\r\n250 AUTH LOGIN\r\n",
    "AUTH": "334 VXNlcm5hbWU6\r\n",
    "AUTH_USER": "334 UGFzc3dvcmQ6\r\n",
    "AUTH_PASS": "235 accepted\r\n",
    "MAIL": "250 sender ok\r\n",
    "RCPT": "250 recipient ok\r\n",
    "DATA": "354 go ahead\r\n",
    "BODY": "250 queued\r\n",
    "QUIT": "221 bye\r\n",
}
replies.update(scenario.get("replies", {}))
by_recipient = scenario.get("rcpt", {})
mode = scenario.get("mode", "")
host = scenario.get("host", "127.0.0.1")


def write_atomic(name, data):
    path = os.path.join(folder, name)
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.rename(path + ".tmp", path)


def record(line):
    with open(os.path.join(folder, "transcript"), "ab") as out:
        out.write(line + b"\n")


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind((host, 0))
port = listener.getsockname()[1]

if mode == "refuse":
    listener.close()
    write_atomic("port", str(port).encode())
    while True:
        time.sleep(60)

if mode == "full":
    listener.listen(0)
    fillers = []
    for _ in range(8):
        filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        filler.setblocking(False)
        try:
            filler.connect((host, port))
        except BlockingIOError:
            pass
        fillers.append(filler)
    time.sleep(0.2)
    write_atomic("port", str(port).encode())
    while True:
        time.sleep(60)

listener.listen(5)
write_atomic("port", str(port).encode())


def answer(conn, text):
    """Sends a reply; False when the script ends the conversation here."""
    if text == "<close>":
        conn.close()
        return False
    if text == "<silent>":
        while conn.recv(4096):
            pass
        record(b"CLOSED")
        conn.close()
        return False
    conn.sendall(text.encode("latin-1"))
    return True


def serve(conn):
    record(b"CONNECT")
    if not answer(conn, replies["greeting"]):
        return
    pending = b""
    auth_stage = 0
    in_data = False
    data = b""
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            record(b"CLOSED")
            conn.close()
            return
        pending += chunk
        while b"\r\n" in pending:
            line, pending = pending.split(b"\r\n", 1)
            if in_data:
                if line == b".":
                    in_data = False
                    write_atomic("data", data)
                    record(b"<end of data>")
                    if not answer(conn, replies["BODY"]):
                        return
                else:
                    data += line + b"\r\n"
                continue
            record(line)
            text = line.decode("latin-1")
            if auth_stage == 1:
                key, auth_stage = "AUTH_USER", 2
            elif auth_stage == 2:
                key, auth_stage = "AUTH_PASS", 0
            else:
                key = text.split(" ")[0].split(":")[0].upper()
            reply = replies.get(key, "500 command unknown\r\n")
            if key == "RCPT":
                address = text[text.find("<") + 1:text.rfind(">")]
                reply = by_recipient.get(address, reply)
            if key == "AUTH" and reply.startswith("334"):
                auth_stage = 1
            if key == "AUTH_USER" and not reply.startswith("334"):
                auth_stage = 0
            if key == "DATA" and reply.startswith("354"):
                in_data = True
            if not answer(conn, reply):
                return
            if key == "QUIT":
                conn.close()
                return


while True:
    connection, _ = listener.accept()
    try:
        serve(connection)
    except OSError:
        # A client that closes with replies still unread resets the connection.
        record(b"CLOSED")
