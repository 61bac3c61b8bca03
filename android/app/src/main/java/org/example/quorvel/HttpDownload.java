// One GET whose body lands in a file, on a thread of its own, for the game's native HTTP client
// (src/platform/http/AndroidHttpClient.cpp). The platform's HttpURLConnection brings the system's TLS,
// certificate store, proxies and network security config. The native side polls isDone() every frame and
// reads the outcome once it is true; nothing here calls back into native code.
package org.example.quorvel;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.net.URLConnection;

public final class HttpDownload implements Runnable {
    static final int CONNECT_TIMEOUT_MS = 10000;
    // The whole transfer, redirects included; a read that stalls ends at the same time.
    static final int TOTAL_TIMEOUT_MS = 30000;
    static final int MAX_REDIRECTS = 5;

    // Only the loopback tests, which have no TLS server, turn this on: the app fetches https:// alone.
    static volatile boolean plainHttpForTests = false;

    private final String url;
    private final String path;
    private final long maxBytes;
    private volatile boolean cancelled = false;
    private volatile HttpURLConnection connection;

    // Written before done is set, read after it is seen true.
    private boolean networkError = false;
    private boolean httpError = false;
    private int code = 0;
    private String error = "";
    private volatile boolean done = false;

    private HttpDownload(String url, String path, long maxBytes) {
        this.url = url;
        this.path = path;
        this.maxBytes = maxBytes;
    }

    // Starts the transfer (maxBytes 0: no cap) and returns at once.
    public static HttpDownload start(String url, String path, long maxBytes) {
        HttpDownload d = new HttpDownload(url, path, maxBytes);
        Thread t = new Thread(d, "quorvel-http");
        t.setDaemon(true);
        t.start();
        return d;
    }

    public boolean isDone() { return done; }
    public boolean isNetworkError() { return networkError; }
    public boolean isHttpError() { return httpError; }
    public int responseCode() { return code; }
    public String error() { return error; }

    // Stops the transfer as soon as it can; it then ends as a network error nobody reads.
    public void cancel() {
        cancelled = true;
        HttpURLConnection c = connection;
        if (c != null) c.disconnect();
    }

    private static String requiredScheme() { return plainHttpForTests ? "http" : "https"; }

    private static String oneLine(String text) {
        return text == null ? "" : text.replaceAll("[\\r\\n]+", " ").trim();
    }

    private void fail(String why) {
        networkError = true;
        error = oneLine(why);
    }

    @Override
    public void run() {
        try {
            fetch();
        } catch (Throwable e) {  // a bad response or a failing store never reaches the game as more than a line
            if (!networkError && !httpError) {
                String what = e.getMessage();
                fail((what == null || what.isEmpty() ? e.getClass().getSimpleName() : what) + " (" + url + ")");
            }
        } finally {
            HttpURLConnection c = connection;
            if (c != null) c.disconnect();
            done = true;
        }
    }

    private void fetch() throws IOException {
        final long deadline = System.nanoTime() + TOTAL_TIMEOUT_MS * 1000000L;
        URL current;
        try {
            current = new URL(url);
        } catch (IOException e) {
            fail("refused to fetch " + url + ": not an address");
            return;
        }
        if (!current.getProtocol().equalsIgnoreCase(requiredScheme())) {
            fail("refused to fetch " + url + ": only https:// addresses are fetched");
            return;
        }
        // Created or truncated first, as the desktop client does: a folder that cannot be written fails at once.
        OutputStream file;
        try {
            file = new FileOutputStream(path);
        } catch (IOException e) {
            fail("cannot write " + path);
            return;
        }
        try (OutputStream out = file) {
            for (int redirects = 0;; ++redirects) {
                if (cancelled) { fail("cancelled (" + url + ")"); return; }
                HttpURLConnection c = open(current, deadline);
                connection = c;
                int status = c.getResponseCode();
                code = status;
                if (status >= 300 && status < 400 && c.getHeaderField("Location") != null) {
                    // Followed here, never by the connection: every hop must keep the scheme.
                    URL next = new URL(current, c.getHeaderField("Location"));
                    c.disconnect();
                    if (!next.getProtocol().equalsIgnoreCase(requiredScheme())) {
                        fail("refused a redirect from " + url + " to " + next + ": only https:// addresses are fetched");
                        return;
                    }
                    if (redirects >= MAX_REDIRECTS) {
                        fail("more than " + MAX_REDIRECTS + " redirects (" + url + ")");
                        return;
                    }
                    current = next;
                    continue;
                }
                if (status < 200 || status >= 300) {
                    // The error page is not downloaded.
                    httpError = true;
                    error = oneLine("HTTP " + status + " from " + url);
                    return;
                }
                long announced = c.getContentLengthLong();
                if (maxBytes > 0 && announced > maxBytes) {
                    fail(tooLarge());
                    return;
                }
                copy(c, out, deadline);
                return;
            }
        } catch (IOException e) {
            if (networkError || httpError) return;
            if (cancelled) fail("cancelled (" + url + ")");
            else throw e;
        }
    }

    private HttpURLConnection open(URL at, long deadline) throws IOException {
        URLConnection plain = at.openConnection();
        if (!(plain instanceof HttpURLConnection)) throw new IOException("not an HTTP address");
        HttpURLConnection c = (HttpURLConnection) plain;
        c.setInstanceFollowRedirects(false);
        c.setUseCaches(false);
        int left = remainingMs(deadline);
        c.setConnectTimeout(Math.min(CONNECT_TIMEOUT_MS, left));
        c.setReadTimeout(left);
        c.setRequestProperty("User-Agent", "quorvel");
        // The size is counted as it arrives, so a compressed body could not be bounded before it is unpacked.
        c.setRequestProperty("Accept-Encoding", "identity");
        return c;
    }

    private int remainingMs(long deadline) throws IOException {
        long left = (deadline - System.nanoTime()) / 1000000L;
        if (left <= 0) throw new IOException("timed out after " + TOTAL_TIMEOUT_MS + " ms");
        return (int) left;
    }

    private String tooLarge() {
        return "the response from " + url + " is larger than " + maxBytes + " bytes";
    }

    // Counted here rather than trusted to a length header: a server may send no length, or lie.
    private void copy(HttpURLConnection c, OutputStream out, long deadline) throws IOException {
        byte[] buffer = new byte[16384];
        long received = 0;
        try (InputStream in = c.getInputStream()) {
            for (int n; (n = in.read(buffer)) != -1;) {
                if (cancelled) { fail("cancelled (" + url + ")"); return; }
                remainingMs(deadline);
                if (maxBytes > 0 && received + n > maxBytes) {
                    fail(tooLarge());
                    return;
                }
                try {
                    out.write(buffer, 0, n);
                } catch (IOException e) {
                    fail("cannot write " + path);
                    return;
                }
                received += n;
            }
        }
        try {
            out.flush();
        } catch (IOException e) {
            fail("cannot write " + path);
        }
    }
}
