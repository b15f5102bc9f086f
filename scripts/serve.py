#!/usr/bin/env python3
"""Serves the browser build on this machine only, with the headers a cross-origin isolated page needs.

    scripts/serve.py [DIR] [--port N]      DIR defaults to build-web, N to 8080 (or $DOORSIGHT_PORT)

Prints "serving DIR at http://127.0.0.1:PORT/" once it listens; when the port is taken it takes
a free one and says so. Stops on Ctrl+C.

Only regular files whose real path lies inside DIR are served (no links out, no FIFOs or devices).
A file with a pre-compressed copy beside it (NAME.gz, as `make web` writes them) goes out
compressed to a browser that accepts it. Names carrying a content hash (doorsight.<hex>.wasm) may be
cached for good; everything else is revalidated on each load.
"""
import argparse
import errno
import http.server
import io
import os
import queue
import re
import selectors
import socket
import stat
import sys
import threading
import time
import traceback
import urllib.parse

PAGE = "index.html"
WORKERS = 8             # requests answered at once; complete ones wait for a free worker
MAX_CONNECTIONS = 512   # open connections still sending a request; more are closed at once
MAX_HEAD = 64 * 1024    # bytes of a request line and its headers
TIMEOUT_SECONDS = 10    # to send a request line and its headers (or the next on a kept-alive
                        # connection), and the longest pause taking an answer
HEAD_END = b"\r\n\r\n"

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".pdf": "application/pdf",
    ".txt": "text/plain; charset=utf-8",
    ".css": "text/css",
}
ENCODINGS = (("gzip", ".gz"),)  # what `make web` writes; a browser takes brotli only over https
HASHED = re.compile(r"\.[0-9a-f]{16,}\.[A-Za-z0-9]+$")


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 excludes one)."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            accepted.add(name.strip().lower())
    return accepted


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def version_string(self):
        return "doorsight-serve"

    # One request whose head the server has read in full (see Server): a worker never waits on
    # a client that is slow to ask, only on one that is slow to take the answer (the time-out).
    def setup(self):
        self.connection, head = self.request
        self.rfile = io.BytesIO(head)
        self.connection.settimeout(self.server.timeout)
        self.wfile = self.connection.makefile("wb")

    def handle(self):
        self.close_connection = True
        try:
            self.handle_one_request()
        except (ConnectionError, socket.timeout):
            self.close_connection = True

    def finish(self):
        try:
            self.wfile.flush()
        except OSError:
            self.close_connection = True
        self.wfile.close()

    def end_headers(self):
        # shared memory and precise timers need an isolated page
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def do_GET(self):
        self.serve(send_body=True)

    def do_HEAD(self):
        self.serve(send_body=False)

    def serve(self, send_body):
        name = self.resolve()
        if name is None:
            return
        path, kind = name
        encodings = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in encodings:
                opened = self.open_regular(path + suffix)
                if opened:
                    return self.send_file(opened, kind, send_body, coding)
        opened = self.open_regular(path)
        if not opened:
            return self.send_error(404, "Not found")
        self.send_file(opened, kind, send_body, None)

    def resolve(self):
        """(file path, content type) of the request, or None once an error is sent."""
        raw = urllib.parse.urlsplit(self.path).path
        try:
            decoded = urllib.parse.unquote(raw, errors="strict")
        except UnicodeDecodeError:
            self.send_error(400, "Bad path")
            return None
        if "\x00" in decoded:
            self.send_error(400, "Bad path")
            return None
        root = self.server.root
        parts = [p for p in decoded.split("/") if p not in ("", ".")]
        if ".." in parts or any("\\" in p for p in parts):
            self.send_error(404, "Not found")
            return None
        path = os.path.join(root, *parts)
        if decoded.endswith("/") or not parts:
            path = os.path.join(path, PAGE)
        real = os.path.realpath(path)
        if os.path.commonpath([root, real]) != root:
            self.send_error(404, "Not found")
            return None
        kind = TYPES.get(os.path.splitext(real)[1].lower(), "application/octet-stream")
        return real, kind

    def open_regular(self, path):
        """An open file and its status when path is a regular file inside the served folder; else None."""
        real = os.path.realpath(path)
        if os.path.commonpath([self.server.root, real]) != self.server.root:
            return None
        try:
            # non-blocking so that a FIFO put there in the meantime cannot hold this thread; not
            # following a link swapped in after the check
            fd = os.open(real, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW | getattr(os, "O_CLOEXEC", 0))
        except OSError:
            return None
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            os.close(fd)
            return None
        return fd, info

    def send_file(self, opened, kind, send_body, coding):
        fd, info = opened
        with os.fdopen(fd, "rb") as f:
            etag = f'"{info.st_mtime_ns:x}-{info.st_size:x}{"-" + coding if coding else ""}"'
            cache = "public, max-age=31536000, immutable" if HASHED.search(self.path.split("?")[0]) else "no-cache"
            if self.headers.get("If-None-Match") == etag:
                self.send_response(304)
                self.send_header("ETag", etag)
                self.send_header("Cache-Control", cache)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(info.st_size))
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", cache)
            self.send_header("Vary", "Accept-Encoding")
            if coding:
                self.send_header("Content-Encoding", coding)
            self.end_headers()
            if not send_body:
                return
            left = info.st_size
            while left > 0:
                chunk = f.read(min(left, 1 << 16))
                if not chunk:
                    break
                self.wfile.write(chunk)
                left -= len(chunk)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


class Server:
    """Listens on 127.0.0.1. One thread reads the heads of requests from every connection at once
    (a client that trickles its request in holds no worker, and is dropped after the time-out);
    a fixed pool of WORKERS threads answers complete ones. A kept-alive connection goes back to the
    reader between requests and is closed after the time-out without one."""

    def __init__(self, address, root, quiet, timeout=TIMEOUT_SECONDS):
        self.root = root
        self.quiet = quiet
        self.timeout = timeout
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.socket.bind(address)
            self.socket.listen(128)
        except OSError:
            self.socket.close()
            raise
        self.socket.setblocking(False)
        self.server_address = self.socket.getsockname()
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.socket, selectors.EVENT_READ, None)
        self.wake_read, self.wake_write = socket.socketpair()
        self.wake_read.setblocking(False)
        self.selector.register(self.wake_read, selectors.EVENT_READ, "wake")
        self.returned = queue.SimpleQueue()  # connections a worker hands back
        self.ready = queue.Queue()           # complete request heads for the workers
        self.reading = {}                    # socket -> Reading
        for n in range(WORKERS):
            # daemons: Ctrl+C ends the server at once, whatever a client is doing
            threading.Thread(target=self.work, name=f"serve-{n}", daemon=True).start()

    class Reading:
        def __init__(self, address, timeout, buffer=b""):
            self.address = address
            self.buffer = buffer
            self.deadline = time.monotonic() + timeout

    def serve_forever(self):
        while True:
            now = time.monotonic()
            timeout = min((r.deadline for r in self.reading.values()), default=now + 1) - now
            for key, _ in self.selector.select(max(timeout, 0)):
                if key.fileobj is self.socket:
                    self.accept()
                elif key.data == "wake":
                    self.take_returned()
                else:
                    self.read(key.fileobj)
            now = time.monotonic()
            for sock in [s for s, r in self.reading.items() if r.deadline <= now]:
                self.drop(sock)

    def accept(self):
        while True:
            try:
                sock, address = self.socket.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError:
                return  # out of descriptors and the like: the client may try again
            if len(self.reading) + self.ready.qsize() >= MAX_CONNECTIONS:
                sock.close()
                continue
            self.watch(sock, Server.Reading(address, self.timeout))

    def watch(self, sock, reading):
        sock.setblocking(False)
        self.reading[sock] = reading
        self.selector.register(sock, selectors.EVENT_READ, reading)
        if HEAD_END in reading.buffer:
            self.read(sock, received=False)

    def drop(self, sock):
        self.reading.pop(sock, None)
        try:
            self.selector.unregister(sock)
        except (KeyError, ValueError):
            pass
        sock.close()

    def read(self, sock, received=True):
        reading = self.reading[sock]
        if received:
            try:
                chunk = sock.recv(65536)
            except (BlockingIOError, InterruptedError):
                return
            except OSError:
                chunk = b""
            if not chunk:
                return self.drop(sock)
            reading.buffer += chunk
        end = reading.buffer.find(HEAD_END)
        if end < 0:
            if len(reading.buffer) > MAX_HEAD:
                self.drop(sock)
            return
        self.reading.pop(sock)
        self.selector.unregister(sock)
        end += len(HEAD_END)
        sock.setblocking(True)
        self.ready.put((sock, reading.address, reading.buffer[:end], reading.buffer[end:]))

    def take_returned(self):
        try:
            while self.wake_read.recv(4096):
                pass
        except (BlockingIOError, InterruptedError):
            pass
        while not self.returned.empty():
            sock, address, rest = self.returned.get()
            self.watch(sock, Server.Reading(address, self.timeout, rest))

    def work(self):
        while True:
            sock, address, head, rest = self.ready.get()
            handler = None
            try:
                handler = Handler((sock, head), address, self)
            except Exception:
                if not isinstance(sys.exc_info()[1], (ConnectionError, socket.timeout)):
                    traceback.print_exc()
            if handler is not None and not handler.close_connection:
                self.returned.put((sock, address, rest))
                try:
                    self.wake_write.send(b"x")
                except OSError:
                    pass
            else:
                try:
                    sock.close()
                except OSError:
                    pass

    def server_close(self):
        self.selector.close()
        self.socket.close()


def listen(directory, port, quiet, timeout):
    try:
        return Server(("127.0.0.1", port), directory, quiet, timeout)
    except OSError as e:
        if e.errno != errno.EADDRINUSE or port == 0:
            raise
        server = Server(("127.0.0.1", 0), directory, quiet, timeout)
        print(f"serve: port {port} is taken; using {server.server_address[1]}", flush=True)
        return server


def port_number(text):
    try:
        port = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not a port number")
    if not 0 <= port <= 65535:
        raise argparse.ArgumentTypeError(f"{port} is not a port (0-65535; 0 takes any free one)")
    return port


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    parser.add_argument("dir", nargs="?", default="build-web")
    parser.add_argument("--port", type=port_number, default=os.environ.get("DOORSIGHT_PORT", "8080"),
                        help="0 takes any free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--timeout", type=float, default=TIMEOUT_SECONDS, metavar="SECONDS",
                        help="for a client to send a request, and the longest pause taking an answer")
    args = parser.parse_args()

    directory = os.path.realpath(args.dir)
    if not os.path.isdir(directory):
        sys.exit(f"serve: {args.dir} does not exist; build it with `make web`")
    if not os.path.exists(os.path.join(directory, PAGE)):
        print(f"serve: {args.dir} has no {PAGE}; serving the folder as it is", flush=True)

    try:
        server = listen(directory, args.port, args.quiet, args.timeout)
    except OSError as e:
        sys.exit(f"serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror or e}")
    print(f"serving {args.dir} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
