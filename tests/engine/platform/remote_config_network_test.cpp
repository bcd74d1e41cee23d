// The client against servers beyond the fixture's: a TLS server whose certificate no trusted
// authority signed, and the operator's switchboard script.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <regex>

#include "engine/platform/remote_config.h"
#include "remote_config_fixture.h"

namespace remotetest {

namespace {

// A certificate for 127.0.0.1 signed by its own key: what an attacker on the path could present.
struct SelfSigned {
    // Signs last, because the signature covers the fields set before it. Subject and issuer get
    // the same name, and the signing key is the certificate's own, which makes it self-signed. It
    // is valid from now for 3600 seconds.
    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This points at the certificate's own name, not a copy: the entry added below lands in
        // the certificate, and the pointer must not be freed. The issuer is set afterwards so that
        // it includes the entry.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

}  // namespace

TEST_F(RemoteConfigTest, AnUntrustedCertificateIsRefused) {
    SelfSigned identity;
    httplib::SSLServer tls(identity.cert, identity.key);
    ASSERT_TRUE(tls.is_valid());
    // Written on the server's thread and read after the join, so a plain int is enough. It stays 0
    // when the client gives up during the handshake, before sending a request.
    int served = 0;
    tls.Get("/switches.json", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content(R"({"interstitial_store": true})", "application/json");
    });
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto rc = client(settings("https://127.0.0.1:" + std::to_string(port) + "/switches.json", 0, 2));
    const auto info = fetchAndWait(*rc);
    tls.stop();
    thread.join();
    EXPECT_EQ(info.reason, eng::FetchFailureReason::Error);
    // Tells a refused certificate from a connection that never came about, which is also reported
    // as Error.
    EXPECT_NE(info.detail.find("SSL"), std::string::npos) << info.detail;
    EXPECT_EQ(served, 0);
    EXPECT_FALSE(rc->activate());
}

// The switchboard re-reads its file on every request: one edit turns a placement on.
TEST_F(RemoteConfigTest, TheSwitchboardServesEachEditOfItsFile) {
    const auto file = dir / "switches.json";
    write(file, R"({"interstitial_store": false})");
    // Port 0 leaves the choice to the system, and the banner tells the result. The shell runs the
    // script in the background and prints its process id, which is read as the first line, with
    // the banner as the second.
    const std::string command = "python3 " TARVOLT_SOURCE_DIR "/tools/remote_switchboard.py " + file.string() +
                                " --port 0 & echo $!";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string pid;
    std::string banner;
    char line[512];
    if (std::fgets(line, sizeof line, out)) pid = line;
    if (std::fgets(line, sizeof line, out)) banner = line;  // "serving ... at http://127.0.0.1:PORT/switches.json"
    std::smatch url;
    const bool found = std::regex_search(banner, url, std::regex("http://127\\.0\\.0\\.1:[0-9]+/switches\\.json"));
    // EXPECT followed by an if, not ASSERT: an early return would skip the kill below and leave
    // the script running.
    EXPECT_TRUE(found) << banner;
    if (found) {
        auto rc = client(settings(url.str(), 0, 2));
        EXPECT_EQ(fetchAndWait(*rc).status, eng::FetchStatus::Success);
        rc->activate();
        EXPECT_FALSE(rc->getBool("interstitial_store"));

        write(file, R"({"interstitial_store": true})");
        now += 1;
        EXPECT_EQ(fetchAndWait(*rc).status, eng::FetchStatus::Success);
        rc->activate();
        EXPECT_TRUE(rc->getBool("interstitial_store"));
    }
    // stol drops the newline that fgets kept and lets only a number into the command.
    if (!pid.empty()) std::system(("kill " + std::to_string(std::stol(pid))).c_str());
    pclose(out);
}

}  // namespace remotetest
