// The phone's HTTP helper against a loopback server: bodies to files, HTTP errors, the size cap, redirects and
// an unreachable host. Plain HTTP is switched on for this run only (no TLS server here); the https-only
// refusal is checked with the switch off. Prints "all passed" or exits 1 with what failed.
package org.example.quorvel;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;

import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public final class HttpDownloadTest {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void send(HttpExchange x, int status, byte[] body, boolean announceLength) throws IOException {
        x.sendResponseHeaders(status, announceLength ? (body.length == 0 ? -1 : body.length) : 0);
        try (OutputStream out = x.getResponseBody()) {
            out.write(body);
        }
    }

    private static byte[] bytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; ++i) b[i] = (byte) (i * 31 + 7);
        return b;
    }

    // Waits for the transfer to end however long it takes; the test's own timeout bounds a hang.
    private static HttpDownload run(String url, File file, long cap) throws InterruptedException {
        HttpDownload d = HttpDownload.start(url, file.getPath(), cap);
        while (!d.isDone()) Thread.sleep(2);
        return d;
    }

    private static final class Case {
        final String name, path;
        final long cap;
        final boolean ok, network, http;
        final int code;
        final String errorPart;
        final byte[] body;  // the file's expected contents on success
        Case(String name, String path, long cap, boolean ok, boolean network, boolean http, int code, String errorPart,
             byte[] body) {
            this.name = name; this.path = path; this.cap = cap; this.ok = ok; this.network = network; this.http = http;
            this.code = code; this.errorPart = errorPart; this.body = body;
        }
    }

    static final byte[] level = "{\"week\": 12}\n".getBytes(StandardCharsets.UTF_8);
    static final byte[] big = bytes(100000);
    private static HttpServer server;

    // The loopback server both this test and the native client's test (through JNI) download from; plain
    // http is allowed from here on. Returns its address.
    public static String startServer() throws IOException {
        HttpDownload.plainHttpForTests = true;
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/level", x -> send(x, 200, level, true));
        server.createContext("/big", x -> send(x, 200, big, true));
        server.createContext("/big-unannounced", x -> send(x, 200, big, false));
        server.createContext("/missing", x -> send(x, 404, "no such week".getBytes(StandardCharsets.UTF_8), true));
        server.createContext("/broken", x -> send(x, 503, new byte[0], true));
        server.createContext("/moved", x -> {
            x.getResponseHeaders().add("Location", "/level");
            send(x, 302, new byte[0], true);
        });
        server.createContext("/to-other-scheme", x -> {
            x.getResponseHeaders().add("Location", "https://127.0.0.1:1/level");
            send(x, 301, new byte[0], true);
        });
        server.createContext("/loop", x -> {
            x.getResponseHeaders().add("Location", "/loop");
            send(x, 302, new byte[0], true);
        });
        server.start();
        return "http://127.0.0.1:" + server.getAddress().getPort();
    }

    public static void main(String[] args) throws Exception {
        final String base = startServer();

        // A port that was free a moment ago: nothing listens there.
        int closedPort;
        try (ServerSocket s = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            closedPort = s.getLocalPort();
        }

        File dir = Files.createTempDirectory("quorvel-http").toFile();
        File file = new File(dir, "download");
        HttpDownload.plainHttpForTests = true;
        Case[] cases = {
            new Case("body to file", base + "/level", 1000, true, false, false, 200, "", level),
            new Case("body exactly at the cap", base + "/level", level.length, true, false, false, 200, "", level),
            new Case("no cap", base + "/big", 0, true, false, false, 200, "", big),
            new Case("redirect on the same scheme", base + "/moved", 1000, true, false, false, 200, "", level),
            new Case("HTTP 404", base + "/missing", 1000, false, false, true, 404, "HTTP 404 from " + base + "/missing", null),
            new Case("HTTP 503", base + "/broken", 1000, false, false, true, 503, "HTTP 503 from", null),
            new Case("announced length over the cap", base + "/big", 5000, false, true, false, 200, "is larger than 5000 bytes", null),
            new Case("unannounced length over the cap", base + "/big-unannounced", 5000, false, true, false, 200,
                     "is larger than 5000 bytes", null),
            new Case("redirect to another scheme", base + "/to-other-scheme", 1000, false, true, false, 301,
                     "refused a redirect", null),
            new Case("endless redirects", base + "/loop", 1000, false, true, false, 302, "redirects", null),
            new Case("unreachable host", "http://127.0.0.1:" + closedPort + "/level", 1000, false, true, false, 0,
                     "(http://127.0.0.1:" + closedPort + "/level)", null),
            new Case("not an address", "http//nothing", 1000, false, true, false, 0, "refused to fetch", null),
        };
        for (Case c : cases) {
            Files.write(file.toPath(), "stale".getBytes(StandardCharsets.UTF_8));
            HttpDownload d = run(c.path, file, c.cap);
            String got = c.name + ": network=" + d.isNetworkError() + " http=" + d.isHttpError() + " code="
                         + d.responseCode() + " error='" + d.error() + "'";
            check(d.isNetworkError() == c.network && d.isHttpError() == c.http, got);
            if (c.code != 0) check(d.responseCode() == c.code, got);
            check(c.ok ? d.error().isEmpty() : d.error().contains(c.errorPart), got);
            check(!d.error().contains("\n") && !d.error().contains("\r"), c.name + ": error spans lines");
            if (c.ok) check(Arrays.equals(Files.readAllBytes(file.toPath()), c.body), c.name + ": file differs");
            else check(file.length() <= c.cap || c.cap == 0, c.name + ": more than the cap written");
        }

        // A folder that cannot be written to fails with a line naming the path.
        File nowhere = new File(new File(dir, "no-such-folder"), "download");
        HttpDownload d = run(base + "/level", nowhere, 1000);
        check(d.isNetworkError() && d.error().equals("cannot write " + nowhere.getPath()), "unwritable: '" + d.error() + "'");

        // The app's own setting: plain http refused before any connection.
        HttpDownload.plainHttpForTests = false;
        d = run(base + "/level", file, 1000);
        check(d.isNetworkError() && d.error().contains("only https:// addresses are fetched"), "plain http: '" + d.error() + "'");

        // Cancelled at once: it still ends (and its thread with it).
        HttpDownload.plainHttpForTests = true;
        d = HttpDownload.start(base + "/big", file.getPath(), 0);
        d.cancel();
        while (!d.isDone()) Thread.sleep(2);
        check(d.isDone(), "cancelled transfer never ends");

        server.stop(0);
        file.delete();
        dir.delete();
        if (!failures.isEmpty()) {
            for (String f : failures) System.out.println("FAILED " + f);
            System.exit(1);
        }
        System.out.println("all passed");
    }
}
