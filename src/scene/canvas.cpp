// The canvas is built here.
