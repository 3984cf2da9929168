
                    MIRAB SECURITIES EXCHANGE                                                                                                              
                                                                                                                                                           
                              OPEN ORDERS REPORT                                                                                                           

TM ID  :    DEM01                                 PAGE        : 1                                                                                          
TM NAME:    DEMO MEMBER                           REPORT DATE : 17 DEC 2026                                                                                
USER ID:    5001 (BRANCH MANAGER)                                                                                                                          
                                                                                                                                                           
ORDER NO      B/S OPEN/CLOSE   QTY   BAL QTY      PRICE   BAL VALUE                                                                                        
PARTCPT    PRO/CLI A/C No  COVER/UNCOVER ENTRY TIME SP TERM MF QTY   ORD DURN                                                                              
TRIG PRICE   DISCL QTY  DISPL QTY          REMARKS                                                                                                         
                                                                                                                                                           
BRANCH ID:  12                                                                                                                                             
DEALER ID:  1001                                                                                                                                           
                                                                                                                                                           
FUTCUR USDINR      29 DEC 2026                                                                                                                             
NORMAL MARKET                                                                                                                                              
                                                                                                                                                           
1000000000000001B  OPEN        1000     1000    83.2500000  83250.00                                                                                       
PART1         CLI  ACC1        UNCOVERED10:15:07                                                                                                           
                                                                                                                                                           
ACC1                       BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
ACC1                       SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
1000000000000002S  OPEN         500      500    83.3000000  41650.00                                                                                       
PART1         CLI  ACC2        UNCOVERED10:15:07                                                                                                           
                                                                                                                                                           
ACC2                       BUY  QTY:            0  BUY  VALUE:        0.00                                                                                 
ACC2                       SELL QTY:          500  SELL VALUE:    41650.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                           BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
                           SELL QTY:          500  SELL VALUE:    41650.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
 1001                      BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
 1001                      SELL QTY:          500  SELL VALUE:    41650.00                                                                                 
                                                                                                                                                           
BRANCH ID:  12                                                                                                                                             
DEALER ID:  1002                                                                                                                                           
                                                                                                                                                           
FUTCUR EURINR      29 DEC 2026                                                                                                                             
NORMAL MARKET                                                                                                                                              
                                                                                                                                                           
1000000000000003B  OPEN        1000     1000    83.2500000  83250.00                                                                                       
PART1         CLI  ACC1        UNCOVERED10:15:07                                                                                                           
                                                                                                                                                           
AUCTION MARKET                                                                                                                                             
                                                                                                                                                           
1000000000000004B  OPEN        1000     1000     0.0000000      0.00                                                                                       
PART1         CLI  ACC1        UNCOVERED10:15:07                                                                                                           
                                                                                                                                                           
ACC1                       BUY  QTY:         2000  BUY  VALUE:    83250.00                                                                                 
ACC1                       SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                           BUY  QTY:         2000  BUY  VALUE:    83250.00                                                                                 
                           SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
OPTCUR EURINR      29 DEC 2026  90.00       CE                                                                                                             
                                                                                                                                                           
NORMAL MARKET                                                                                                                                              
                                                                                                                                                           
1000000000000005S  CLOSE       1000     1000    83.2500000  83250.00                                                                                       
PART1         CLI  ACC1        COVERED  10:15:07  MT,MF       100                                                                                          
     90.5000000                                                                                                                                            
1000000000000006B  OPEN        1000     1000      ATO                                                                                                      
PART1         CLI  ACC1        UNCOVERED10:15:07  AON                                                                                                      
                                                    FIRST CALL                                                                                             
                                                                                                                                                           
ACC1                       BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
ACC1                       SELL QTY:         1000  SELL VALUE:    83250.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                              OPEN ORDERS REPORT                                                                                                           

TM ID  :    DEM01                                 PAGE        : 2                                                                                          
TM NAME:    DEMO MEMBER                           REPORT DATE : 17 DEC 2026                                                                                
USER ID:    5001 (BRANCH MANAGER)                                                                                                                          
                                                                                                                                                           
ORDER NO      B/S OPEN/CLOSE   QTY   BAL QTY      PRICE   BAL VALUE                                                                                        
PARTCPT    PRO/CLI A/C No  COVER/UNCOVER ENTRY TIME SP TERM MF QTY   ORD DURN                                                                              
TRIG PRICE   DISCL QTY  DISPL QTY          REMARKS                                                                                                         
                                                                                                                                                           
BRANCH ID:  12                                                                                                                                             
DEALER ID:  1002                                                                                                                                           
                                                                                                                                                           
1000000000000007B  NONE        1000     1000      MKT       83250.00                                                                                       
              PRO              UNCOVERED10:15:07                      GTC                                                                                  
                                                                                                                                                           
DEM01                      BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
DEM01                      SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                           BUY  QTY:         2000  BUY  VALUE:   166500.00                                                                                 
                           SELL QTY:         1000  SELL VALUE:    83250.00                                                                                 
                                                                                                                                                           
FUTCUR GBPINR      29 DEC 2026                                                                                                                             
NORMAL MARKET                                                                                                                                              
                                                                                                                                                           
1000000000000008B  OPEN        1000     1000    83.2500000  83250.00                                                                                       
PART1         CLI  ACC1        UNCOVERED10:15:07                      20 DEC 2026                                                                          
                    200        150                                                                                                                         
                                                                                                                                                           
ACC1                       BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
ACC1                       SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                           BUY  QTY:         1000  BUY  VALUE:    83250.00                                                                                 
                           SELL QTY:            0  SELL VALUE:        0.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
 1002                      BUY  QTY:         5000  BUY  VALUE:   333000.00                                                                                 
 1002                      SELL QTY:         1000  SELL VALUE:    83250.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
MAIN BRANCH                BUY  QTY:         6000  BUY  VALUE:   416250.00                                                                                 
MAIN BRANCH                SELL QTY:         1500  SELL VALUE:   124900.00                                                                                 
                                                                                                                                                           
                                                                                                                                                           
                    ******   END OF OPEN ORDER  REPORT ******                                                                                              

