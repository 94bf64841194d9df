// An outside audit of the page (make web-audit): Lighthouse, as a phone
// (its default mobile settings and CPU slow-down), against the site as make
// serve-web serves it, in the headless chromium the page tests use. Prints
// the four category scores and the performance figures behind them.
import lighthouse from 'lighthouse';
import { launch, site } from './tests/support.mjs';
import { createSiteServer } from './serve.mjs';

const server = createSiteServer(site);
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await launch(['--remote-debugging-port=0']);
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const result = await lighthouse(url, { port, output: 'json', logLevel: 'error' }, {
    extends: 'lighthouse:default',
    settings: { onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'], maxWaitForLoad: 90000 },
  });
  const lhr = result.lhr;
  for (const [id, c] of Object.entries(lhr.categories)) console.log(`${c.title}: ${c.score === null ? 'n/a' : c.score.toFixed(2)}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'interactive', 'speed-index'])
    if (lhr.audits[id]) console.log(`  ${lhr.audits[id].title}: ${lhr.audits[id].displayValue}`);
  // What kept a score down, for the next change.
  for (const [id, c] of Object.entries(lhr.categories)) {
    if (id === 'performance') continue;
    for (const ref of c.auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1) console.log(`  ${c.title} misses: ${a.title}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
