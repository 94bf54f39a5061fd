// orbit-strike in the browser: the page's shell hands the query over as the one argument.
#include <iostream>
#include <string>

#include "app/web/web_page.h"

int main(int argc, char** argv) {
  const std::string query = argc > 1 ? argv[1] : "";
  return app::StartWebPage(app::ParsePageQuery(query, std::cerr), std::cout, std::cerr);
}
