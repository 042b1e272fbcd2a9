// The section renderer is built here.
