#!/usr/bin/env python3
"""Serves the web page's site as a real static server does: the precompressed .gz beside a file
when the browser takes gzip, with its type and its length; nothing outside the site.
tools/serve-site.py SITE_DIR [PORT]"""
import http.server
import os
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.png': 'image/png', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
         '.css': 'text/css', '.TXT': 'text/plain; charset=ibm852', '.tex': 'text/plain; charset=ibm852'}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        site = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if not real.startswith(site + os.sep) or not os.path.isfile(real):
            self.send_error(404, 'Not found')
            return None
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        body = real
        if accepts and os.path.isfile(real + '.gz') and os.path.getmtime(real + '.gz') >= os.path.getmtime(real):
            body = real + '.gz'
        f = open(body, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(real)[1], 'application/octet-stream'))
        if body != real:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return f


def main():
    site = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = lambda *a, **k: SiteHandler(*a, directory=site, **k)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
