#!/usr/bin/env python3
"""Serves the browser build on this machine only, with the headers a cross-origin isolated page needs.

    scripts/serve.py [DIR] [--port N]      DIR defaults to build-web, N to 8080 (or $DOORSIGHT_PORT)

Prints "serving DIR at http://127.0.0.1:PORT/" once it listens; when the port is taken it takes
a free one and says so. Stops on Ctrl+C.
"""
import argparse
import errno
import functools
import http.server
import os
import sys

PAGE = "index.html"


class Handler(http.server.SimpleHTTPRequestHandler):
    # the platform's table lacks wasm on older systems and may map .js or .data oddly
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".json": "application/json",
        ".data": "application/octet-stream",
        ".png": "image/png",
        ".pdf": "application/pdf",
    }

    def end_headers(self):
        # shared memory and precise timers need an isolated page; a rebuilt wasm must never come from a cache
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def listen(directory, port, quiet):
    handler = functools.partial(Handler, directory=directory)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        if e.errno != errno.EADDRINUSE or port == 0:
            raise
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        print(f"serve: port {port} is taken; using {server.server_address[1]}", flush=True)
    server.daemon_threads = True
    server.quiet = quiet
    return server


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    parser.add_argument("dir", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=int(os.environ.get("DOORSIGHT_PORT", "8080")),
                        help="0 takes any free port")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()

    directory = os.path.abspath(args.dir)
    if not os.path.isdir(directory):
        sys.exit(f"serve: {args.dir} does not exist; build it with `make web`")
    if not os.path.exists(os.path.join(directory, PAGE)):
        print(f"serve: {args.dir} has no {PAGE}; serving the folder as it is", flush=True)

    server = listen(directory, args.port, args.quiet)
    print(f"serving {args.dir} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
