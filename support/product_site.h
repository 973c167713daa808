// The product's web site, linked from the configuration and About windows and the messages.
#pragma once

constexpr const char* PRODUCT_WEB_SITE = "https://www.corvane.app";
