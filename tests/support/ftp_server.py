"""An FTP server on 127.0.0.1 for the upload tests, optionally with explicit TLS.

Prints the port it listens on as its first line, then serves until it is terminated.

    ftp_server.py --root DIR [--user U --password P] [--perm elradfmw] [--tls CERT KEY] [--stall]

Without --user the server takes anonymous log-ons, which may write. With --tls it makes a
self-signed certificate for "localhost" into CERT and KEY and requires TLS on both connections.
With --stall it takes the data connection of an upload and never reads from it.
"""

import argparse
import datetime
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class TlsDataHandler(TLS_DTPHandler):
    # libcurl starts the data connection's TLS handshake before it sends STOR; pyftpdlib would
    # take bytes on a data connection without a transfer for a hang-up and close it.
    def readable(self):
        return self._ssl_accepting or super().readable()


class StallingDataHandler(DTPHandler):
    # Ready to receive as far as the control connection can tell, but never waiting to read:
    # the client's data fills the socket buffers and stops.
    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        self.modify_ioloop_events(0)


def make_certificate(cert_path, key_path):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "localhost")])
    now = datetime.datetime.utcnow()
    certificate = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=30))
        .add_extension(x509.SubjectAlternativeName([x509.DNSName("localhost")]), critical=False)
        .sign(key, hashes.SHA256())
    )
    with open(key_path, "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
    with open(cert_path, "wb") as out:
        out.write(certificate.public_bytes(serialization.Encoding.PEM))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--stall", action="store_true")
    args = parser.parse_args()

    logging.basicConfig(level=logging.CRITICAL, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm=args.perm)
    else:
        authorizer.add_anonymous(args.root, perm=args.perm)

    handler = FTPHandler
    if args.tls:
        make_certificate(*args.tls)
        from OpenSSL import SSL

        handler = TLS_FTPHandler
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(args.tls[0])
        context.use_privatekey_file(args.tls[1])
        # Clients resume the control connection's TLS session on the data connection; OpenSSL
        # refuses a resumption without a session id context.
        context.set_session_id(b"tidewright-test")
        handler.ssl_context = context
        handler.dtp_handler = TlsDataHandler
        handler.tls_control_required = True
        handler.tls_data_required = True
    if args.stall:
        handler.dtp_handler = StallingDataHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0  # answer a failed log-on at once, not after 3 s
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
